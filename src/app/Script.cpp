/*
 * Takes a play script from file to finished run. ReadScriptFile fetches the text under a size
 * limit, ParseScript turns it into commands with their arguments checked, and RunScript carries
 * those out one after another on a GameRunner. Since parsing covers the whole text before anything
 * plays, a typo in the last line cannot leave a half-played game. Each command keeps its line
 * number, so that RunScript can name the line when the game cannot do what it asks.
 */
#include "app/Script.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/GameRunner.h"
#include "model/Daily.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"

namespace zumlo {

namespace {

// Reading with >> skips runs of white space, so the carriage return of a CRLF file vanishes here
// and a blank line gives no words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word must be a number, so 1.5s fails. Unlike ParseNumber in Options.cpp this takes a
// sign and an exponent; coordinates left of or below the centre need the sign.
bool ToFloat(const std::string& s, float lo, float hi, float& out) {
    // strtod reads nothing from empty text and leaves end on the closing zero, which would pass
    // below as 0.
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The finite test is needed for nan, which strtod reads and which neither comparison with the
    // bounds would catch.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = static_cast<float>(v);
    return true;
}

bool ToInt(const std::string& s, long lo, long hi, int& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // Where long has 64 bits the bounds catch a number too large for int; where it has 32 bits
    // errno does. The cast keeps the value as long as the caller's bounds lie within int.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// The rest of the line after the command word, trimmed: names and paths may hold spaces.
std::string Rest(const std::string& line, const std::string& word) {
    size_t at = line.find(word);
    std::string rest = line.substr(at + word.size());
    const size_t a = rest.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    // For the line "dump my file.json" a is 1 and b is 12, which gives the 12 characters of the
    // name. A carriage return right after it is cut off too.
    const size_t b = rest.find_last_not_of(" \t\r");
    return rest.substr(a, b - a + 1);
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::string& text, std::string* error) {
    // A script may come down a pipe the player opened for it.
    Files::ReadResult file = Files::ReadCapped(path, kMaxScriptBytes, Files::Accept::Anything);
    switch (file.status) {
        case Files::ReadResult::Status::Ok: text = std::move(file.text); return true;
        case Files::ReadResult::Status::TooLarge:
            if (error) *error = "the script " + path + " is longer than " + std::to_string(kMaxScriptBytes) + " bytes";
            return false;
        case Files::ReadResult::Status::Missing:
        case Files::ReadResult::Status::Unreadable:
        case Files::ReadResult::Status::NotAFile: break;
    }
    if (error) *error = "cannot read the script " + path + ": " + file.error;
    return false;
}

bool WriteStateDump(GameRunner& runner, const std::string& path, std::string* error) {
    return Files::WriteFile(path, runner.DumpState().dump(2) + "\n", error);
}

bool ParseScript(const std::string& source, std::vector<ScriptCommand>& out, std::string* error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(source);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "script line " + std::to_string(number) + ": " + why;
        return false;
    };
    constexpr int kFar = 10000;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        // A # cuts the line wherever it stands, so a button name or a file name cannot contain
        // one.
        const auto hash = line.find('#');
        const std::string code = hash == std::string::npos ? line : line.substr(0, hash);
        const auto words = Words(code);
        if (words.empty()) continue;
        ScriptCommand c;
        c.line = number;
        const std::string& w = words[0];
        if (w == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (words.size() != 2 || !ToFloat(words[1], 0, 3600, c.x))
                return fail("wait takes one number of seconds from 0 to 3600");
        } else if (w == "press" || w == "move" || w == "release") {
            c.kind = w == "press" ? ScriptCommand::Kind::Press
                                  : (w == "move" ? ScriptCommand::Kind::Move : ScriptCommand::Kind::Release);
            // A release may leave out where: it lets go where the pointer is.
            const bool bare = words.size() == 1 && c.kind == ScriptCommand::Kind::Release;
            c.atPointer = bare;
            // A release alone leaves x and y at 0 and lets RunScript ask for the pointer's place
            // when it gets there; a release with one number fails.
            if (!bare &&
                (words.size() != 3 || !ToFloat(words[1], -kFar, kFar, c.x) || !ToFloat(words[2], -kFar, kFar, c.y)))
                return fail(w + " takes two coordinates x y, each from " + std::to_string(-kFar) + " to " +
                            std::to_string(kFar) + (c.kind == ScriptCommand::Kind::Release ? ", or none" : ""));
        } else if (w == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            c.text = Rest(code, w);
            if (c.text.empty()) return fail("tap needs a button name or label text");
        } else if (w == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            // Five words are allowed only if the last is nowait: "drag 0 2 3 now" leaves noWait
            // false and then fails the count of four.
            c.noWait = words.size() == 5 && words[4] == "nowait";
            if ((words.size() != 4 && !c.noWait) || !ToInt(words[1], 0, 2, c.slot) || !ToInt(words[2], 0, 5, c.row) ||
                !ToInt(words[3], 0, 5, c.col))
                return fail("drag takes a tray slot 0-2, a row 0-5 and a column 0-5, then optionally nowait");
        } else if (w == "carry") {
            c.kind = ScriptCommand::Kind::Carry;
            if (words.size() != 4 || !ToInt(words[1], 0, 2, c.slot) || !ToInt(words[2], 0, 5, c.row) ||
                !ToInt(words[3], 0, 5, c.col))
                return fail("carry takes a tray slot 0-2, a row 0-5 and a column 0-5");
        } else if (w == "pref") {
            c.kind = ScriptCommand::Kind::Pref;
            if (words.size() != 3 || !ToInt(words[2], INT_MIN, INT_MAX, c.value))
                return fail("pref takes a key and an integer");
            c.text = words[1];
        } else if (w == "date") {
            c.kind = ScriptCommand::Kind::Date;
            const auto day = words.size() == 2 ? model::ParseDate(words[1]) : std::nullopt;
            if (!day) return fail("date takes a day YYYY-MM-DD from 1970-01-01 to 9999-12-31");
            c.value = *day;
        } else if (w == "screenshot" || w == "dump") {
            c.kind = w == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Screenshot;
            c.text = Rest(code, w);
            if (c.text.empty()) return fail(w + " needs a file name");
        } else if (w == "quit") {
            // Lines after quit are still parsed, and a bad one still refuses the script, though
            // RunScript returns before it gets to them.
            c.kind = ScriptCommand::Kind::Quit;
            if (words.size() != 1) return fail("quit takes nothing");
        } else {
            return fail("unknown command '" + w + "'");
        }
        commands.push_back(std::move(c));
    }
    out = std::move(commands);
    return true;
}

bool RunScript(GameRunner& runner, const std::vector<ScriptCommand>& commands, int* failedLines) {
    // Adds to the caller's count without setting it to 0 first, so the caller has to start it.
    auto failed = [&](const ScriptCommand& c, const std::string& what) {
        std::fprintf(stderr, "script line %d: %s\n", c.line, what.c_str());
        if (failedLines) ++*failedLines;
    };
    for (const ScriptCommand& c : commands) {
        // The game itself may have asked to quit during an earlier command; the rest of the script
        // is then dropped.
        if (runner.engine().quitRequested()) return true;
        switch (c.kind) {
            case ScriptCommand::Kind::Wait: runner.Wait(c.x); break;
            case ScriptCommand::Kind::Press: runner.Press(c.x, c.y); break;
            case ScriptCommand::Kind::Move: runner.Move(c.x, c.y); break;
            case ScriptCommand::Kind::Release:
                // The pointer's place is read now, not at parsing, because earlier commands move
                // it: after carry this drops the shape where it is held.
                if (c.atPointer)
                    runner.Release(runner.pointerX(), runner.pointerY());
                else
                    runner.Release(c.x, c.y);
                break;
            case ScriptCommand::Kind::Tap: {
                // A button behind a screen or a box is still tapped, as a finger would: what covers it takes the
                // tap, and the line says so.
                const bool reachable = runner.ButtonOnTop(runner.FindButton(c.text));
                // reachable was asked before the tap, since the tap can change what lies on top. A
                // button that is not found is reported as such, whatever reachable says.
                if (!runner.Tap(c.text))
                    failed(c, "no shown button '" + c.text + "'");
                else if (!reachable)
                    failed(c,
                           "button '" + c.text + "' is behind another screen or box: the tap went to what covers it");
                break;
            }
            case ScriptCommand::Kind::Drag:
                if (!runner.Drag(c.slot, c.row, c.col, !c.noWait))
                    failed(c, "tray slot " + std::to_string(c.slot) + " is empty");
                break;
            case ScriptCommand::Kind::Carry:
                if (!runner.CarryTo(c.slot, c.row, c.col))
                    failed(c, "tray slot " + std::to_string(c.slot) + " is empty");
                break;
            case ScriptCommand::Kind::Pref: PlayerPrefs::SetInt(c.text, c.value); break;
            case ScriptCommand::Kind::Date: runner.SetDate(c.value); break;
            case ScriptCommand::Kind::Screenshot:
                if (!runner.Screenshot(c.text)) failed(c, "could not write the picture " + c.text);
                break;
            case ScriptCommand::Kind::Dump: {
                std::string why;
                if (!WriteStateDump(runner, c.text, &why)) failed(c, "could not write " + c.text + ": " + why);
                break;
            }
            case ScriptCommand::Kind::Quit: return true;
        }
    }
    return false;
}

}  // namespace zumlo
