#pragma once
#include <cstdint>
#include <string>

namespace zumlo {

// Where a run keeps its data and finds its resources. Shared by the game binary and the test runner so
// that both open the same files in the same way.
struct DataFolderSetup {
    std::string dataDir;       // persistent data folder (created when missing)
    std::string resourcesDir;  // resources/ of the source tree or of an installation
    uint64_t seed = 1;
    bool echoLog = false;  // every log line on the console (else the console stays as it was set)
};

enum class DataFolderState { Ready, Unusable, InUse };

// Makes the data folder when missing and takes its lock for this run; `error` says what is wrong otherwise.
// Opening it again in the same process only counts; each Ready open is given back with CloseDataFolder.
DataFolderState OpenDataFolder(const std::string& dataDir, std::string* error);
void CloseDataFolder(const std::string& dataDir);

// Seeds the random source, opens the data folder (as above), points the engine at it and at the resources
// and opens the preference store. The random source is seeded even when the folder cannot be used; then the
// result is false with a message and nothing else is set up.
bool PrepareDataFolder(const DataFolderSetup& setup, std::string* error);

// The platform's folder for the game's data on Linux, where SDL would put it: $XDG_DATA_HOME/Zumlo/Zumlo, else
// $HOME/.local/share/Zumlo/Zumlo (the values are given, null when unset). A relative XDG_DATA_HOME is ignored,
// as the XDG rules say. Folders are only ever made below one that is there, so a HOME that does not exist (or
// is unset or relative) gives "" and why, and so does an XDG_DATA_HOME whose own parent is missing.
std::string PlatformDataDir(const char* xdgDataHome, const char* home, std::string* error);

// The file the preference store lives in, inside the data folder.
std::string PreferencesPath(const std::string& dataDir);

// The resources folder: an installation's own (beside its prefix); a binary of a build tree falls back on the
// source tree's. Defined by src/app/resources/, linked as zumlo_resources_build_tree or _installed.
std::string DefaultResourcesDir();
// The PNG the window shows as its icon.
std::string DefaultIconPath();

}  // namespace zumlo
