/*
 * Opens folders and hands each out as a descriptor, so that file operations can name entries
 * relative to a folder already open. Hold and Release count uses in a shared map of held folders,
 * and Open searches that map for the innermost one containing the path. Below it the path is
 * walked name by name; elsewhere it is opened by name, links included. A folder must therefore be
 * held before anything below it is opened.
 */
#include "platform/storage/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace zumlo::Folders {

namespace {

// The map entry owns `fd`: callers of Hold only borrow it, and Release closes it when `count`
// reaches zero.
struct Held {
    int fd = -1;
    int count = 0;
};

std::map<std::string, Held>& HeldFolders() {
    static std::map<std::string, Held> held;
    return held;
}

// Gives the map one spelling per folder: "/data//" becomes "/data", while a lone "/" stays.
std::string Trimmed(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// A descriptor of its own for the same folder, so that the caller may close it.
int Duplicate(int fd) {
    // The fallback `dup` gives a copy without the close-on-exec flag.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return copy >= 0 ? copy : ::dup(fd);
}

std::string Reason(const char* what, const std::string& folder, int err) {
    return std::string(what) + " " + folder + ": " + std::strerror(err);
}

// Why `name` in the open folder `dir` could not be opened as a folder.
std::string WhyNotAFolder(int dir, const std::string& name, const std::string& shown, int err) {
    struct stat st {};
    // Looks at the entry itself, not at what a link points to. The caller passes `err` in because
    // this call may change errno.
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return shown + " is a symbolic link, which is not followed";
        if (!S_ISDIR(st.st_mode)) return shown + " is not a folder";
    }
    return Reason("cannot open the folder", shown, err);
}

// From the held folder `root` down through `parts`, one folder at a time and never through a link.
Descriptor Walk(int root, const std::string& rootName, const std::vector<std::string>& parts, bool create,
                std::string* error) {
    // Walking on a copy lets each step close the folder before it while the held one stays open;
    // with no parts, the copy is the result.
    Descriptor current(Duplicate(root));
    if (!current) {
        if (error) *error = Reason("cannot open the folder", rootName, errno);
        return {};
    }
    std::string shown = rootName;
    for (const std::string& part : parts) {
        shown += "/" + part;
        // Refused wherever it stands, even where "a/../b" would stay inside the root.
        if (part == "..") {
            if (error) *error = shown + " leads out of " + rootName;
            return {};
        }
        constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(current.get(), part.c_str(), kFlags);
        if (next < 0 && errno == ENOENT && create) {
            // EEXIST is no failure: another process may have made the entry since the first open,
            // and the second open decides whether it is a folder.
            if (::mkdirat(current.get(), part.c_str(), 0700) != 0 && errno != EEXIST) {
                if (error) *error = Reason("cannot create the folder", shown, errno);
                return {};
            }
            next = ::openat(current.get(), part.c_str(), kFlags);
        }
        if (next < 0) {
            if (error) *error = WhyNotAFolder(current.get(), part, shown, errno);
            return {};
        }
        current = Descriptor(next);
    }
    return current;
}

// A folder outside any held one: made with its missing parents when asked, as the player named it.
bool MakeByName(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const size_t slash = folder.find_last_of('/');
    // For "a/b/c" this reaches "a" first, then makes "a/b" and "a/b/c" on the way back. Results
    // are dropped, since the final check tells whether the folder stands.
    if (slash != std::string::npos && slash > 0) MakeByName(folder.substr(0, slash));
    ::mkdir(folder.c_str(), 0700);
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// The source is left at -1, so its destructor closes nothing.
Descriptor::Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

int Hold(const std::string& folder, std::string* error) {
    const std::string key = Trimmed(folder);
    auto& held = HeldFolders();
    // A repeated hold shares the first descriptor and skips the checks below.
    if (auto it = held.find(key); it != held.end()) {
        ++it->second.count;
        return it->second.fd;
    }
    const int fd = ::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = Reason("cannot open the data folder", key, errno);
        return -1;
    }
#ifndef __EMSCRIPTEN__  // the browser's storage has no other users
    struct stat st {};
    std::string refused;
    // Asking the descriptor, not the name, checks the very folder that will be held.
    if (::fstat(fd, &st) != 0) {
        refused = Reason("cannot look at the data folder", key, errno);
    } else if (st.st_uid != ::geteuid()) {
        refused = "the data folder " + key + " belongs to another user (uid " + std::to_string(st.st_uid) +
                  "), so it is not used";
    } else if (st.st_mode & S_IWOTH) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(st.st_mode & 07777));
        refused = "the data folder " + key + " can be written by other users (mode " + mode + "), so it is not used";
    }
    if (!refused.empty()) {
        ::close(fd);
        if (error) *error = refused;
        return -1;
    }
#endif
    held[key] = Held{fd, 1};
    return fd;
}

void Release(const std::string& folder) {
    auto& held = HeldFolders();
    auto it = held.find(Trimmed(folder));
    // An unknown folder is ignored; otherwise the count drops, and only the last release goes on
    // to close.
    if (it == held.end() || --it->second.count > 0) return;
    ::close(it->second.fd);
    held.erase(it);
}

Descriptor Open(const std::string& folder, bool create, std::string* error) {
    const std::string path = Trimmed(folder);
    // The innermost held folder that `path` lies in, and the names below it.
    const std::pair<const std::string, Held>* root = nullptr;
    for (const auto& entry : HeldFolders()) {
        const std::string& key = entry.first;
        // The prefix must end at a slash: with "/data" held, "/data/x" is inside and "/database"
        // is not.
        const bool inside =
            path == key || (path.compare(0, key.size(), key) == 0 && (key.back() == '/' || path[key.size()] == '/'));
        if (inside && (!root || key.size() > root->first.size())) root = &entry;
    }
    if (root) {
        std::vector<std::string> parts;
        // Below "/data", the path "/data//a/./b" gives "a" and "b". Empty pieces and "." are
        // dropped, but ".." is passed on for Walk to refuse.
        for (size_t start = root->first.size(); start < path.size();) {
            const size_t end = path.find('/', start);
            const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!part.empty() && part != ".") parts.push_back(part);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return Walk(root->second.fd, root->first, parts, create, error);
    }
    if (create && !MakeByName(path)) {
        if (error) *error = "cannot create the folder " + path;
        return {};
    }
    Descriptor dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir && error) *error = Reason("cannot open the folder", path, errno);
    return dir;
}

Parent ParentOf(const std::string& path, std::string* error) {
    Parent p;
    const size_t slash = path.find_last_of('/');
    p.name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path such as "a/b/" ends in an empty name and is refused here.
    if (p.name.empty() || p.name == "." || p.name == "..") {
        if (error) *error = path + " names no file";
        return p;
    }
    // "x" lies in ".", "/x" in "/" and "a/x" in "a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    p.dir = Open(folder, false, error);
    return p;
}

}  // namespace zumlo::Folders
