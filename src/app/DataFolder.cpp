#include "app/DataFolder.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Application.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"

namespace zumlo {

std::string PreferencesPath(const std::string& dataDir) { return dataDir + "/Preferences.json"; }

std::string DefaultResourcesDir() { return ZUMLO_RESOURCES_DIR; }

bool PrepareDataFolder(const DataFolderSetup& setup, std::string* error) {
    Log::SetEcho(setup.echoLog);
    std::string dir = setup.dataDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir.empty()) {
        if (error) *error = "no data folder given";
        return false;
    }
    if (!Files::DirectoryExists(dir) && !Files::CreateDirectory(dir)) {
        if (error) *error = "cannot create the data folder " + dir;
        return false;
    }
    Application::persistentDataPath = dir;
    Application::resourcesPath = setup.resourcesDir.empty() ? DefaultResourcesDir() : setup.resourcesDir;
    Random::Seed(setup.seed);
    PlayerPrefs::Open(PreferencesPath(dir));
    return true;
}

}  // namespace zumlo
