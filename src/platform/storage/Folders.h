#pragma once
#include <string>

namespace zumlo {

// The folders files are written in. The data folder is held open for the run, and what lies below it is
// reached from that descriptor one folder at a time, each opened without following a link: a link planted
// in place of a sub-folder cannot send a write, a rename or a delete to another folder.
namespace Folders {

// An open folder, closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Opens the data folder and holds it until the matching Release (holding it again only counts). Its own
// name may lead through a link, as when a player moved it; but it must belong to the user running the game
// and must not be writable by other users, or it is refused with the reason. Returns the held descriptor
// (owned here) or -1.
int Hold(const std::string& folder, std::string* error);
void Release(const std::string& folder);

// Opens `folder`, made first (owner only) with what is missing of it when `create`. Below a held folder it
// is reached from the held descriptor and a link on the way is refused; any other folder is opened by name.
Descriptor Open(const std::string& folder, bool create, std::string* error);

// The opened folder a file at `path` lies in, and the file's name in it; no descriptor and `error` when
// that folder cannot be opened as above.
struct Parent {
    Descriptor dir;
    std::string name;
};
Parent ParentOf(const std::string& path, std::string* error);

}  // namespace Folders

}  // namespace zumlo
