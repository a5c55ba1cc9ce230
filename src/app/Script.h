#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace zumlo {

class GameRunner;

// One line of a play script. Coordinates are UI local units (origin at the screen centre, y up).
//   wait <seconds>            press|move <x> <y>             release [<x> <y>]
//   tap <button name or label text>
//   drag <slot> <row> <col> [nowait]                         pref <key> <integer>
//   carry <slot> <row> <col>  (holds the shape there; a later bare release drops it)
//   date <YYYY-MM-DD>         (the daily game's today from here on)
//   screenshot <file.png>
//   dump <file.json>          quit                           # a comment; blank lines are skipped
struct ScriptCommand {
    enum class Kind { Wait, Press, Move, Release, Tap, Drag, Carry, Pref, Date, Screenshot, Dump, Quit };
    Kind kind = Kind::Wait;
    float x = 0, y = 0;  // press, move, release; wait: x = seconds
    int slot = 0, row = 0, col = 0, value = 0;
    std::string text;        // tap: target; pref: key; screenshot, dump: file
    bool atPointer = false;  // release without a position
    bool noWait = false;     // drag: go on at once after the drop
    int line = 0;
};

// A script longer than this is refused before anything is read into memory.
inline constexpr size_t kMaxScriptBytes = size_t{4} << 20;

// The text of a script file. False, and `error` says why in one line, when it is missing, a folder, cannot be
// read or is longer than kMaxScriptBytes.
bool ReadScriptFile(const std::string& path, std::string& text, std::string* error);

// Reads a whole script before anything runs. On a bad line: false, and `error` names the line and why.
bool ParseScript(const std::string& source, std::vector<ScriptCommand>& out, std::string* error);

// Plays the commands. Lines that cannot be done (a button that is not shown, an empty tray slot, a picture or
// dump that cannot be written) are reported on stderr with their line, counted in `failedLines`, and the
// script goes on. A drop the game refuses is its answer to the move, not a failed line. Returns true when the
// script asked to quit.
bool RunScript(GameRunner& runner, const std::vector<ScriptCommand>& commands, int* failedLines = nullptr);

// Writes the state dump to `path`; false with the reason when it did not reach the file whole.
bool WriteStateDump(GameRunner& runner, const std::string& path, std::string* error);

}  // namespace zumlo
