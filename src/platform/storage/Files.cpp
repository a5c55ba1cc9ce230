#include "platform/storage/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zumlo::Files {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return DirectoryExists(path);
}

bool Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !Exists(path);
}

std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

namespace {
bool writeAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool WriteAtomic(const std::string& path, const std::string& content, std::string* error) {
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string tmp = (dir / ("." + target.filename().string() + ".tmp")).string();
    // errno is taken before the clean-up calls, which may change it.
    auto fail = [&](const char* what, int fd = -1) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (error) *error = std::string(what) + ": " + std::strerror(err);
        ::unlink(tmp.c_str());
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create temporary file");
    if (!writeAll(fd, content)) return fail("write failed", fd);
    if (::fsync(fd) != 0) return fail("flush failed", fd);
    if (::close(fd) != 0) return fail("close failed");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename failed");
    // The rename itself reaches the disk only once the folder is flushed.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string KeepAside(const std::string& path, const std::string& suffix) {
    for (int i = 1; i < 1000; ++i) {
        std::string aside = path + "." + suffix + (i == 1 ? "" : "-" + std::to_string(i));
        if (Exists(aside)) continue;
        std::error_code ec;
        fs::rename(path, aside, ec);
        return ec ? "" : aside;
    }
    return "";
}

}  // namespace zumlo::Files
