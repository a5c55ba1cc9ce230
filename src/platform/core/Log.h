#pragma once
#include <string>
#include <vector>

namespace zumlo {

// The engine's log: plain lines, kept in memory for tests, written to a file when one is open and shown on
// the console from a chosen level up. In the file each line starts with its time and level
// ("2025-01-31T18:04:05.123Z WARN "); the text itself is never changed.
class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Write(const std::string& line, Level level = Level::Info);
    // Something the player or a maintainer should see: lost or damaged data, a missing font, no sound.
    static void Warn(const std::string& line) { Write(line, Level::Warning); }
    static void Error(const std::string& line) { Write(line, Level::Error); }

    static const std::vector<std::string>& Lines() { return lines_; }
    static bool Contains(const std::string& line);
    static void Clear() { lines_.clear(); }

    // Which lines the console shows; Off (the default) shows none. Information goes to stdout, warnings and
    // errors to stderr (in the browser: console.log and console.warn).
    enum class Console { Off, Warnings, All };
    static void SetConsole(Console console) { console_ = console; }
    // Every line on the console (true) or none (false).
    static void SetEcho(bool echo) { console_ = echo ? Console::All : Console::Off; }

    // Keeps the lines written from now on until OpenFile writes them, so that the lines of the start-up
    // (the window, the first frames) reach the file that can only be opened once the data folder is known.
    static void HoldForFile();
    // Starts a new log file at `path`: the previous one is kept as `path`.1, and each is cut at `maxBytes`.
    // The held lines are written first. False with `error` when the file cannot be opened.
    static bool OpenFile(const std::string& path, size_t maxBytes, std::string* error);
    static void CloseFile();
    static inline constexpr size_t kFileCap = 1024 * 1024;

private:
    static inline std::vector<std::string> lines_;
    static inline Console console_ = Console::Off;
};

}  // namespace zumlo
