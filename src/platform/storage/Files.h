#pragma once
#include <optional>
#include <string>

namespace zumlo {

// Files under the persistent data folder (or anywhere: paths are plain).
namespace Files {
bool Exists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool CreateDirectory(const std::string& path);  // with missing parents
bool Delete(const std::string& path);           // true when the file is gone afterwards
std::optional<std::string> ReadAll(const std::string& path);
// Replaces the file whole: a temporary file in the same folder, flushed to disk, renamed over the old one.
// On failure the old file is untouched and the reason is returned in `error`.
bool WriteAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);
// Moves a damaged file aside (same folder, a new name) and returns the new path, or "" on failure.
std::string KeepAside(const std::string& path, const std::string& suffix);
}  // namespace Files

}  // namespace zumlo
