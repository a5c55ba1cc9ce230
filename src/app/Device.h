#pragma once
#include <cstdint>
#include <string>

namespace zumlo {

// Where a run keeps its data and finds its resources. Shared by the game binary and the test runner so
// that both open the same files in the same way.
struct DeviceSetup {
    std::string dataDir;       // persistent data folder (created when missing)
    std::string resourcesDir;  // resources/ of the source tree or of an installation
    uint64_t seed = 1;
    bool echoLog = false;  // every log line on the console (else the console stays as it was set)
};

// Points the engine at the data folder and the resources, opens the preference store and seeds the random
// source. Returns false with a message when the data folder cannot be created.
bool PrepareDevice(const DeviceSetup& setup, std::string* error);

// The file the preference store lives in, inside the data folder.
std::string PreferencesPath(const std::string& dataDir);

// The resources folder: an installation's own, else the one this build was made with.
std::string DefaultResourcesDir();

}  // namespace zumlo
