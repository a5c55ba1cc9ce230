#include "platform/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

namespace zumlo {

namespace {

constexpr size_t kMaxKept = 20000;  // a long soak must not grow without bound
constexpr size_t kMaxHeld = 256 * 1024;
const char kFullNote[] = "(log full; later lines are not kept in this file)\n";

struct FileSink {
    int fd = -1;
    size_t written = 0;
    size_t cap = 0;
    bool full = false;
    bool holding = false;
    std::string held;
    size_t droppedWhileHeld = 0;  // lines past kMaxHeld, counted so that the file says what it lacks

    void Append(const std::string& text) {
        if (fd < 0 || full) return;
        if (written + text.size() + sizeof kFullNote - 1 > cap) {
            full = true;
            Raw(kFullNote, sizeof kFullNote - 1);
            return;
        }
        Raw(text.data(), text.size());
    }
    void Raw(const char* data, size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;  // a full disk loses log lines, never the game
            data += n;
            size -= static_cast<size_t>(n);
            written += static_cast<size_t>(n);
        }
    }
};

// Never destroyed: a line logged while other statics are torn down at exit must still find it.
FileSink& sink() {
    static FileSink* s = new FileSink;
    return *s;
}

// What a line in the file starts with: the time in UTC to the millisecond (ISO 8601) and the level.
std::string FilePrefix(Log::Level level) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm utc{};
    ::gmtime_r(&now.tv_sec, &utc);
    char stamp[64];
    const size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    const char* name = level == Log::Level::Error ? "ERROR" : level == Log::Level::Warning ? "WARN" : "INFO";
    std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ %s ", static_cast<int>(now.tv_nsec / 1000000), name);
    return stamp;
}

}  // namespace

void Log::Write(const std::string& line, Level level) {
    if (lines_.size() >= kMaxKept) lines_.erase(lines_.begin(), lines_.begin() + kMaxKept / 2);
    lines_.push_back(line);
    if (level != Level::Info) {
        if (console_ != Console::Off) std::fprintf(stderr, "%s\n", line.c_str());
    } else if (console_ == Console::All) {
        // Flushed at once: where both streams reach one terminal or pipe, the lines stay in order.
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    }
    FileSink& f = sink();
    if (f.fd >= 0) {
        f.Append(FilePrefix(level) + line + '\n');
    } else if (f.holding && f.held.size() + line.size() < kMaxHeld) {
        f.held += FilePrefix(level) + line;
        f.held += '\n';
    } else if (f.holding) {
        ++f.droppedWhileHeld;
    }
}

bool Log::Contains(const std::string& line) { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }

void Log::HoldForFile() {
    sink().holding = true;
    sink().held.clear();
    sink().droppedWhileHeld = 0;
}

bool Log::OpenFile(const std::string& path, size_t maxBytes, std::string* error) {
    CloseFile();
    FileSink& f = sink();
    // The previous run's file is kept; a missing one is no failure.
    const std::string previous = path + ".1";
    std::string notKept;
    if (std::rename(path.c_str(), previous.c_str()) != 0 && errno != ENOENT)
        notKept = "cannot keep the previous log as " + previous + ": " + std::strerror(errno);
    // Not through a link someone left in the data folder.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot write the log file " + path + ": " + std::strerror(errno);
        f.holding = false;
        f.held.clear();
        f.droppedWhileHeld = 0;
        return false;
    }
    f.fd = fd;
    f.written = 0;
    f.cap = maxBytes;
    f.full = false;
    f.holding = false;
    std::string held;
    held.swap(f.held);
    const size_t dropped = std::exchange(f.droppedWhileHeld, 0);
    // Held lines are whole lines; cut them at a line end when they alone would pass the cap.
    size_t start = 0;
    while (start < held.size()) {
        const size_t end = held.find('\n', start);
        f.Append(held.substr(start, end - start + 1));
        start = end + 1;
    }
    if (dropped > 0)
        Write("(" + std::to_string(dropped) + (dropped == 1 ? " more line" : " more lines") +
              " logged before the log file opened " + (dropped == 1 ? "was" : "were") + " dropped: only the first " +
              std::to_string(kMaxHeld / 1024) + " KiB are kept)");
    if (!notKept.empty()) Warn(notKept);
    return true;
}

void Log::CloseFile() {
    FileSink& f = sink();
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
}

}  // namespace zumlo
