#pragma once
#include <string>
#include <vector>

namespace zumlo {

// The engine's log: plain lines, kept in memory for tests and echoed to stderr when asked.
class Log {
public:
    static void Write(const std::string& line);
    static const std::vector<std::string>& Lines() { return lines_; }
    static bool Contains(const std::string& line);
    static void Clear() { lines_.clear(); }
    static void SetEcho(bool echo) { echo_ = echo; }
    static void SetFile(const std::string& path);

private:
    static inline std::vector<std::string> lines_;
    static inline bool echo_ = false;
};

}  // namespace zumlo
