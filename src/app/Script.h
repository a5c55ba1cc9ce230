#pragma once
#include <string>
#include <vector>

namespace zumlo {

class GameRunner;

// One line of a play script. Coordinates are UI local units (origin at the screen centre, y up).
//   wait <seconds>            press|move <x> <y>             release [<x> <y>]
//   tap <button name or label text>
//   drag <slot> <row> <col> [nowait]                         pref <key> <integer>
//   carry <slot> <row> <col>  (holds the shape there; a later bare release drops it)
//   screenshot <file.png>
//   dump <file.json>          quit                           # a comment; blank lines are skipped
struct ScriptCommand {
    enum class Kind { Wait, Press, Move, Release, Tap, Drag, Carry, Pref, Screenshot, Dump, Quit };
    Kind kind = Kind::Wait;
    float x = 0, y = 0;  // press, move, release; wait: x = seconds
    int slot = 0, row = 0, col = 0, value = 0;
    std::string text;        // tap: target; pref: key; screenshot, dump: file
    bool atPointer = false;  // release without a position
    bool noWait = false;     // drag: go on at once after the drop
    int line = 0;
};

// Reads a whole script before anything runs. On a bad line: false, and `error` names the line and why.
bool ParseScript(const std::string& source, std::vector<ScriptCommand>& out, std::string* error);

// Plays the commands. Steps that cannot be done (a button that is not shown, an empty tray slot, a picture
// that cannot be written) are reported on stderr with their line and the script goes on. Returns true when
// the script asked to quit.
bool RunScript(GameRunner& runner, const std::vector<ScriptCommand>& commands);

}  // namespace zumlo
