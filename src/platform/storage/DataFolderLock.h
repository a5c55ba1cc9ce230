#pragma once
#include <string>

namespace zumlo {

// One running game per data folder: a lock on a file in the folder, held for the whole run, so that two
// instances never write the same save and preferences. A front end without file locks replaces these three
// functions.
namespace DataFolderLock {
enum class Result { Held, InUse, Failed };
// Takes the folder's lock (the lock file is made when missing) and holds the folder open as Folders::Hold does,
// so a folder of another user or one that others can write is Failed. Taking it again in the same process only
// counts; `error` says why on InUse and Failed. Never waits.
Result Acquire(const std::string& folder, std::string* error);
// Gives back one Acquire; the last one unlocks.
void Release(const std::string& folder);
std::string LockFilePath(const std::string& folder);
}  // namespace DataFolderLock

}  // namespace zumlo
