/*
 * Starts logging in two stages: StartLog sets what the console shows and has lines held back, and
 * OpenLogFile, called once a data folder is known, gives them a file.
 */
#include "app/LogSetup.h"

#include <filesystem>

#include "app/DataFolder.h"
#include "app/Options.h"
#include "platform/core/Log.h"

namespace zumlo {

std::string LogFilePath(const std::string& dataDir) { return dataDir + "/zumlo.log"; }

void StartLog(bool verbose) {
    Log::SetConsole(verbose ? Log::Console::All : Log::Console::Warnings);
    // Holding begins before the first write, so the version line reaches the file too.
    Log::HoldForFile();
    std::string version = VersionText();
    // The text continues on the same line, so a closing newline has to go.
    if (!version.empty() && version.back() == '\n') version.pop_back();
    const std::string resources = DefaultResourcesDir();
    Log::Write(version + ", resources in " + resources);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(resources) / "TobrekSettings.json", ec))
        Log::Warn("the game's resources are not in " + resources + "; playing with the built-in values");
}

void OpenLogFile(const std::string& dataDir) {
    std::string error;
    if (!Log::OpenFile(LogFilePath(dataDir), Log::kFileCap, &error)) Log::Warn(error);
}

}  // namespace zumlo
