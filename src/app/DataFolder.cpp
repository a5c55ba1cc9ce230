/*
 * Turns a path into a locked data folder and points the engine at it. PrepareDataFolder goes
 * through OpenDataFolder, and only a Ready answer lets it sweep leftovers, set the Application
 * paths and open the preferences. Opening and closing trim the path alike, so the lock is taken
 * and given back under one spelling. PlatformDataDir stands apart: it works out a path from two
 * environment values and creates nothing.
 */
#include "app/DataFolder.h"

#include <csignal>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Application.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"

namespace zumlo {

namespace {
// "/data//" becomes "/data", while the size test keeps the root "/" whole. Without the trim,
// parent_path of "/a/b/" would give "/a/b" instead of "/a".
std::string Trimmed(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}
}  // namespace

std::string PreferencesPath(const std::string& dataDir) { return dataDir + "/Preferences.json"; }

std::string PlatformDataDir(const char* xdgDataHome, const char* home, std::string* error) {
    auto none = [&](const std::string& why) {
        if (error) *error = "cannot make the platform's folder for the game's data: " + why;
        return std::string();
    };
    // "" for a folder, else what it is instead.
    auto notAFolder = [](const std::string& path) -> std::string {
        if (Files::DirectoryExists(path)) return "";
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as something in the way,
        // not as a missing folder.
        return std::filesystem::exists(std::filesystem::symlink_status(path, ec)) ? "is not a folder"
                                                                                  : "does not exist";
    };
    const std::string xdg = xdgDataHome ? Trimmed(xdgDataHome) : "";
    if (!xdg.empty() && xdg[0] == '/') {
        const std::string parent = std::filesystem::path(xdg).parent_path().string();
        // A missing folder is accepted while its parent is there: "/home/a/data" gives
        // "/home/a/data/Zumlo/Zumlo" if "/home/a" exists. A refusal here ends the search; HOME is
        // not tried instead.
        if (const std::string why = notAFolder(xdg); why == "is not a folder")
            return none("XDG_DATA_HOME names " + xdg + ", which " + why);
        else if (!why.empty() && !notAFolder(parent).empty())
            return none("XDG_DATA_HOME names " + xdg + ", and the folder " + parent + " " + notAFolder(parent));
        return xdg + "/Zumlo/Zumlo";
    }
    const std::string h = home ? Trimmed(home) : "";
    if (h.empty()) return none("neither XDG_DATA_HOME nor HOME is set");
    if (h[0] != '/') return none("HOME is " + h + ", not an absolute path");
    // Stricter than above: the home folder itself has to exist, its parent is not enough.
    if (const std::string why = notAFolder(h); !why.empty()) return none("the home folder " + h + " " + why);
    return h + "/.local/share/Zumlo/Zumlo";
}

DataFolderState OpenDataFolder(const std::string& dataDir, std::string* error) {
    const std::string dir = Trimmed(dataDir);
    auto unusable = [&](const std::string& why) {
        if (error) *error = why;
        return DataFolderState::Unusable;
    };
    // An empty path has to stop here, since PreferencesPath would turn it into "/Preferences.json"
    // at the root.
    if (dir.empty()) return unusable("no data folder given");
    if (Files::Exists(dir)) return unusable("the data folder " + dir + " is a file, not a folder");
    if (!Files::DirectoryExists(dir) && !Files::CreateDirectory(dir))
        return unusable("cannot create the data folder " + dir);
    // Acquire is handed the caller's error, so the two failing cases add no text of their own.
    switch (DataFolderLock::Acquire(dir, error)) {
        case DataFolderLock::Result::Held: break;
        case DataFolderLock::Result::InUse: return DataFolderState::InUse;
        case DataFolderLock::Result::Failed: return DataFolderState::Unusable;
    }
    return DataFolderState::Ready;
}

void CloseDataFolder(const std::string& dataDir) { DataFolderLock::Release(Trimmed(dataDir)); }

bool PrepareDataFolder(const DataFolderSetup& setup, std::string* error) {
    if (setup.echoLog) Log::SetEcho(true);
    Random::Seed(setup.seed);
#ifdef SIGXFSZ
    // Past a file-size limit a write fails and takes the "cannot save" path instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const std::string dir = Trimmed(setup.dataDir);
    // InUse and Unusable both become false here; a caller that must tell them apart needs
    // OpenDataFolder. After success the lock stays held until CloseDataFolder.
    if (OpenDataFolder(dir, error) != DataFolderState::Ready) return false;
    // With the folder locked, no other run is replacing a file there: what temporaries lie about are left over
    // from a run that was cut short.
    for (const char* sub : {"", "/GamePlay", "/analytics", "/social"}) Files::RemoveStaleTemporaries(dir + sub);
    Application::persistentDataPath = dir;
    Application::resourcesPath = setup.resourcesDir.empty() ? DefaultResourcesDir() : setup.resourcesDir;
    PlayerPrefs::Open(PreferencesPath(dir));
    return true;
}

}  // namespace zumlo
