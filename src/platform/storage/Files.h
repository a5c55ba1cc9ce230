#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace zumlo {

// Files under the persistent data folder (or anywhere: paths are plain). Whatever changes a file (a write, a
// rename, a delete, a folder made) works in its folder opened as Folders::Open does: below the held data folder
// never through a link.
namespace Files {
bool Exists(const std::string& path);
bool DirectoryExists(const std::string& path);
// With missing parents; the folders made here are the player's own (owner only).
bool CreateDirectory(const std::string& path);
bool Delete(const std::string& path);  // true when the file is gone afterwards

// The most a save, preference, settings or asset file may hold; anything bigger is damaged by definition and
// is not read.
inline constexpr size_t kMaxDataFileBytes = size_t{1} << 20;

// A regular file of at most kMaxDataFileBytes, whole; nothing when it is not one or cannot be read.
std::optional<std::string> ReadAll(const std::string& path);

struct ReadResult {
    enum class Status { Ok, Missing, Unreadable, TooLarge, NotAFile };
    Status status = Status::Missing;
    std::string text;
    std::string error;  // why, when not Ok
};
// The game's own files (data folder, resources) are regular files: a pipe there would stall the run and a
// device could stream without end. A file the player names, such as a script, may be anything readable.
enum class Accept { RegularFile, Anything };
// Reads a whole file of at most `maxBytes`. A bigger file is left unread (TooLarge); a file that is there but
// cannot be read (permissions, an I/O error, a folder of that name) is Unreadable, never Missing. A pipe,
// device or socket is NotAFile unless `accept` takes anything; it is opened without waiting for a writer.
ReadResult ReadCapped(const std::string& path, size_t maxBytes, Accept accept = Accept::RegularFile);

// Replaces the file whole: a temporary file of its own in the same folder (created exclusively, never through
// a link, readable by the owner only), flushed to disk, renamed over the old one. On failure the old file is
// untouched and the reason is returned in `error`.
bool WriteAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);
// Writes a file that someone asked for by name (a picture, a state dump) in place, folders not made; false
// with the reason when any byte did not reach it.
bool WriteFile(const std::string& path, const std::string& content, std::string* error = nullptr);
// Appends to the file (made owner-only when new). A symbolic link in its place is refused.
bool Append(const std::string& path, const std::string& content, std::string* error = nullptr);
// Moves a damaged file aside (same folder, a new name) and returns the new path, or "" on failure.
std::string KeepAside(const std::string& path, const std::string& suffix);
// Removes what interrupted replacements left in `folder`. Only safe while no other process writes there.
void RemoveStaleTemporaries(const std::string& folder);

// Tests: called at each step of a replacement with the temporary file's path.
enum class WritePhase { Created, HalfWritten, Written, Flushed, Closed, Renamed, FolderFlushed };
void SetWriteHookForTests(std::function<void(WritePhase, const std::string& temporary)> hook);
}  // namespace Files

}  // namespace zumlo
