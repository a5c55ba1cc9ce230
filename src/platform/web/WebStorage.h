#pragma once
#include <string>

namespace zumlo::web {

// The data folder lives in the browser's IndexedDB: mounted over `dir`, loaded before the game starts
// (then the page calls zumlo_start), and written back after every change to a file in it.
void MountDataFolder(const std::string& dir);
// Writes the folder back to IndexedDB when a file in it changed since the last time; `force` writes it
// back anyway (the page is being hidden and may never come back).
void SyncDataFolder(bool force);

}  // namespace zumlo::web
