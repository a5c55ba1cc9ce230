#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace zumlo {

namespace {
std::unique_ptr<std::ofstream>& file() {
    static std::unique_ptr<std::ofstream> f;
    return f;
}
constexpr size_t kMaxKept = 20000;  // a long soak must not grow without bound
}  // namespace

void Log::Write(const std::string& line) {
    if (lines_.size() >= kMaxKept) lines_.erase(lines_.begin(), lines_.begin() + kMaxKept / 2);
    lines_.push_back(line);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    if (auto& f = file()) *f << line << '\n' << std::flush;
}

bool Log::Contains(const std::string& line) { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }

void Log::SetFile(const std::string& path) {
    if (path.empty()) {
        file().reset();
        return;
    }
    file() = std::make_unique<std::ofstream>(path, std::ios::app);
}

}  // namespace zumlo
