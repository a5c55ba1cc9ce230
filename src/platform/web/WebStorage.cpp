/*
 * Hands the mounting and saving of the data folder to the page's JavaScript, as plain C calls.
 */
#include "platform/web/WebStorage.h"

// In zumlo-storage.js.
extern "C" void zumlo_mount_data(const char* dir);
extern "C" void zumlo_sync_data(int force);

namespace zumlo::web {

void MountDataFolder(const std::string& dir) { zumlo_mount_data(dir.c_str()); }

void SyncDataFolder(bool force) { zumlo_sync_data(force ? 1 : 0); }

}  // namespace zumlo::web
