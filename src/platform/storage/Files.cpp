#include "platform/storage/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/storage/Folders.h"

namespace zumlo::Files {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
    std::error_code ec;
    // The error_code form answers false on failure instead of throwing. A folder at this path is
    // not a file and also gives false.
    return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectory(const std::string& path) { return !path.empty() && Folders::Open(path, true, nullptr); }

bool Delete(const std::string& path) {
    const Folders::Parent p = Folders::ParentOf(path, nullptr);
    if (p.dir && ::unlinkat(p.dir.get(), p.name.c_str(), 0) != 0 && errno == EISDIR)
        ::unlinkat(p.dir.get(), p.name.c_str(), AT_REMOVEDIR);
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

// One write may take only part of the data, so the loop goes on from what was accepted. On failure
// errno is left for the caller.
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
std::string TemporaryName(const std::string& file) {
    static std::mt19937_64 rng(std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32) ^
                               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
    return "." + file + "." + suffix + ".tmp";
}

// Exclusive and never through a link, so nothing that already lies at the name is written to.
int CreateTemporary(int dir, const std::string& file, std::string& tmp) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        tmp = TemporaryName(file);
        const int fd = ::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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
    // Every step is taken in the one folder opened here, so a link put in place of it meanwhile changes nothing.
    std::string why;
    const Folders::Parent folder = Folders::ParentOf(path, &why);
    if (!folder.dir) {
        if (error) *error = why;
        return false;
    }
    const int dir = folder.dir.get();
    const std::string dirName = fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : ".";
    std::string tmpName, tmp;
    bool created = false;
    // errno is taken before the clean-up calls, which may change it.
    auto fail = [&](const char* what, int fd = -1) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (error) *error = std::string(what) + ": " + std::strerror(err);
        if (created) ::unlinkat(dir, tmpName.c_str(), 0);
        return false;
    };
    const int fd = CreateTemporary(dir, folder.name, tmpName);
    if (fd < 0) return fail("cannot create temporary file");
    created = true;
    tmp = dirName + "/" + tmpName;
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
    if (::renameat(dir, tmpName.c_str(), dir, folder.name.c_str()) != 0) return fail("rename failed");
    Reached(WritePhase::Renamed, tmp);
    // The rename itself reaches the disk only once the folder is flushed.
    ::fsync(dir);
    Reached(WritePhase::FolderFlushed, tmp);
    return true;
}

bool WriteFile(const std::string& path, const std::string& content, std::string* error) {
    // Truncates at once, so the old content is gone even when a later write fails. The mode
    // applies only to a newly made file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    return WriteAndClose(fd, content, error);
}

bool Append(const std::string& path, const std::string& content, std::string* error) {
    std::string why;
    const Folders::Parent folder = Folders::ParentOf(path, &why);
    if (!folder.dir) {
        if (error) *error = why;
        return false;
    }
    // Non-blocking, as a pipe in its place would wait for a reader; only a regular file is written to.
    const int fd = ::openat(folder.dir.get(), folder.name.c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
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
    const Folders::Parent folder = Folders::ParentOf(path, nullptr);
    if (!folder.dir) return "";
    for (int i = 1; i < 1000; ++i) {
        const std::string tail = "." + suffix + (i == 1 ? "" : "-" + std::to_string(i));
        struct stat st {};
        if (::fstatat(folder.dir.get(), (folder.name + tail).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (::renameat(folder.dir.get(), folder.name.c_str(), folder.dir.get(), (folder.name + tail).c_str()) != 0)
            return "";
        return path + tail;
    }
    return "";
}

void RemoveStaleTemporaries(const std::string& folder) {
    Folders::Descriptor dir = Folders::Open(folder, false, nullptr);
    if (!dir) return;
    // The listing takes a descriptor of its own; `dir` stays for the removals.
    const int copy = ::fcntl(dir.get(), F_DUPFD_CLOEXEC, 0);
    DIR* listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!listing) {
        if (copy >= 0) ::close(copy);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        const bool temporary = name.size() > 5 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0;
        struct stat st {};
        if (temporary && ::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            ::unlinkat(dir.get(), name.c_str(), 0);
    }
    ::closedir(listing);
}

}  // namespace zumlo::Files
