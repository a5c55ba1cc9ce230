#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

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
    if (path.empty() || DirectoryExists(path)) return !path.empty();
    const fs::path p(path);
    if (p.has_parent_path() && p.parent_path() != p) CreateDirectory(p.parent_path().string());
    ::mkdir(path.c_str(), 0700);
    return DirectoryExists(path);
}

bool Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !Exists(path);
}

std::optional<std::string> ReadAll(const std::string& path) {
    // Read by the block: a stream copies its buffer character by character, which the browser build felt.
    ReadResult r = ReadCapped(path, kMaxDataFileBytes);
    if (r.status != ReadResult::Status::Ok) return std::nullopt;
    return std::move(r.text);
}

namespace {

// What a path that is no regular file holds, for the reason given.
const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "it is a pipe, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is a device, not a file";
}

}  // namespace

ReadResult ReadCapped(const std::string& path, size_t maxBytes, Accept accept) {
    ReadResult r;
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const int flags = O_RDONLY | O_CLOEXEC | (accept == Accept::RegularFile ? O_NONBLOCK : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const int err = errno;
        r.status = (err == ENOENT || err == ENOTDIR) ? ReadResult::Status::Missing : ReadResult::Status::Unreadable;
        r.error = std::strerror(err);
        return r;
    }
    auto finish = [&](ReadResult::Status status, std::string why) {
        ::close(fd);
        r.status = status;
        r.error = std::move(why);
        if (status != ReadResult::Status::Ok) r.text.clear();
        return r;
    };
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    struct stat st {};
    if (::fstat(fd, &st) != 0) return finish(ReadResult::Status::Unreadable, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return finish(ReadResult::Status::Unreadable, "it is a folder");
    if (accept == Accept::RegularFile && !S_ISREG(st.st_mode))
        return finish(ReadResult::Status::NotAFile, KindOf(st.st_mode));
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes)
        return finish(ReadResult::Status::TooLarge, tooLarge);
    // The size is checked again while reading: devices and pipes report none, and a file may grow meanwhile.
    char chunk[65536];
    for (;;) {
        const size_t room = maxBytes + 1 - r.text.size();
        const ssize_t n = ::read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return finish(ReadResult::Status::Unreadable, std::strerror(errno));
        }
        if (n == 0) break;
        r.text.append(chunk, static_cast<size_t>(n));
        if (r.text.size() > maxBytes) return finish(ReadResult::Status::TooLarge, tooLarge);
    }
    return finish(ReadResult::Status::Ok, "");
}

namespace {

std::function<void(WritePhase, const std::string&)>& Hook() {
    static std::function<void(WritePhase, const std::string&)> hook;
    return hook;
}

void Reached(WritePhase phase, const std::string& temporary) {
    if (auto& hook = Hook()) hook(phase, temporary);
}

bool writeAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A name no other writer uses: two runs replacing the same file never share a temporary.
std::string TemporaryName(const fs::path& dir, const std::string& file) {
    static std::mt19937_64 rng(std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32) ^
                               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
    return (dir / ("." + file + "." + suffix + ".tmp")).string();
}

// Exclusive and never through a link, so nothing that already lies at the name is written to.
int CreateTemporary(const fs::path& dir, const std::string& file, std::string& tmp) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        tmp = TemporaryName(dir, file);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes all of `content` to the freshly opened `fd` and closes it; false with the reason when any byte or the
// close failed (a close can report a write the system had deferred).
bool WriteAndClose(int fd, const std::string& content, std::string* error) {
    if (!writeAll(fd, content.data(), content.size())) {
        const int err = errno;
        ::close(fd);
        if (error) *error = std::strerror(err);
        return false;
    }
    if (::close(fd) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

void SetWriteHookForTests(std::function<void(WritePhase, const std::string&)> hook) { Hook() = std::move(hook); }

bool WriteAtomic(const std::string& path, const std::string& content, std::string* error) {
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tmp;
    bool created = false;
    // errno is taken before the clean-up calls, which may change it.
    auto fail = [&](const char* what, int fd = -1) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (error) *error = std::string(what) + ": " + std::strerror(err);
        if (created) ::unlink(tmp.c_str());
        return false;
    };
    const int fd = CreateTemporary(dir, target.filename().string(), tmp);
    if (fd < 0) return fail("cannot create temporary file");
    created = true;
    Reached(WritePhase::Created, tmp);
    const size_t half = Hook() ? content.size() / 2 : content.size();
    if (!writeAll(fd, content.data(), half)) return fail("write failed", fd);
    Reached(WritePhase::HalfWritten, tmp);
    if (!writeAll(fd, content.data() + half, content.size() - half)) return fail("write failed", fd);
    Reached(WritePhase::Written, tmp);
    if (::fsync(fd) != 0) return fail("flush failed", fd);
    Reached(WritePhase::Flushed, tmp);
    if (::close(fd) != 0) return fail("close failed");
    Reached(WritePhase::Closed, tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename failed");
    Reached(WritePhase::Renamed, tmp);
    // The rename itself reaches the disk only once the folder is flushed.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    Reached(WritePhase::FolderFlushed, tmp);
    return true;
}

bool WriteFile(const std::string& path, const std::string& content, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    return WriteAndClose(fd, content, error);
}

bool Append(const std::string& path, const std::string& content, std::string* error) {
    // Non-blocking, as a pipe in its place would wait for a reader; only a regular file is written to.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = errno == ELOOP   ? "it is a symbolic link, which is not followed"
                     : errno == ENXIO ? KindOf(S_IFIFO)
                                      : std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = KindOf(st.st_mode);
        return false;
    }
    return WriteAndClose(fd, content, error);
}

std::string KeepAside(const std::string& path, const std::string& suffix) {
    for (int i = 1; i < 1000; ++i) {
        std::string aside = path + "." + suffix + (i == 1 ? "" : "-" + std::to_string(i));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        return ec ? "" : aside;
    }
    return "";
}

void RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool temporary = name.size() > 5 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0;
        std::error_code sec;
        const auto st = it->symlink_status(sec);
        if (temporary && !sec && (fs::is_regular_file(st) || fs::is_symlink(st))) fs::remove(it->path(), sec);
    }
}

}  // namespace zumlo::Files
