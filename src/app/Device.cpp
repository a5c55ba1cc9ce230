#include "app/Device.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Application.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"

namespace zumlo {

std::string PreferencesPath(const std::string& dataDir) { return dataDir + "/Preferences.json"; }

// An installed binary finds its resources at the same place relative to itself (bin/../share/zumlo), so a
// moved prefix still runs; a binary in the build tree finds none there and takes the source tree's.
std::string DefaultResourcesDir() {
#ifdef ZUMLO_FIXED_RESOURCES_DIR
    return ZUMLO_FIXED_RESOURCES_DIR;
#else
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = (exe.parent_path() / ZUMLO_INSTALLED_RESOURCES).lexically_normal();
        if (std::filesystem::is_regular_file(installed / "TobrekSettings.json", ec)) return installed.string();
    }
    return ZUMLO_RESOURCES_DIR;
#endif
}

bool PrepareDevice(const DeviceSetup& setup, std::string* error) {
    if (setup.echoLog) Log::SetEcho(true);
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
