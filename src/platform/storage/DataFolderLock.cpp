#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/storage/Folders.h"

namespace zumlo::DataFolderLock {

namespace {

struct Held {
    int fd = -1;
    int count = 0;
};

std::map<std::string, Held>& HeldLocks() {
    static std::map<std::string, Held> held;
    return held;
}

// One spelling per folder, so that "data" and "./data/" share one lock in this process.
std::string Canonical(const std::string& folder) {
    char resolved[PATH_MAX];
    return ::realpath(folder.c_str(), resolved) ? std::string(resolved) : folder;
}

}  // namespace

std::string LockFilePath(const std::string& folder) { return folder + "/.zumlo.lock"; }

Result Acquire(const std::string& folder, std::string* error) {
    // The folder is held (and its owner and mode checked) for as long as the lock, under the name it was given.
    const int dir = Folders::Hold(folder, error);
    if (dir < 0) return Result::Failed;
    const std::string key = Canonical(folder);
    auto& held = HeldLocks();
    if (auto it = held.find(key); it != held.end()) {
        ++it->second.count;
        return Result::Held;
    }
    auto refuse = [&](Result result, std::string why) {
        Folders::Release(folder);
        if (error) *error = std::move(why);
        return result;
    };
    // Never through a link: the lock file is ours and lives in this folder.
    const std::string path = LockFilePath(folder);
    const int fd = ::openat(dir, ".zumlo.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return refuse(Result::Failed, "cannot open the lock file " + path + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return refuse(Result::InUse, "the data folder " + folder + " is in use by another running Zumlo");
        return refuse(Result::Failed, "cannot lock the data folder " + folder + ": " + std::strerror(err));
    }
    held[key] = Held{fd, 1};
    return Result::Held;
}

void Release(const std::string& folder) {
    Folders::Release(folder);
    auto& held = HeldLocks();
    auto it = held.find(Canonical(folder));
    if (it == held.end() || --it->second.count > 0) return;
    ::close(it->second.fd);  // closing the last descriptor drops the lock
    held.erase(it);
}

}  // namespace zumlo::DataFolderLock
