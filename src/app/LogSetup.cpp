/*
 * Sets up logging in two steps, StartLog before the data folder is known and OpenLogFile once it
 * is.
 */
#include "app/LogSetup.h"

#include "app/DataFolder.h"
#include "app/Options.h"
#include "platform/core/Log.h"

namespace zumlo {

std::string LogFilePath(const std::string& dataDir) { return dataDir + "/zumlo.log"; }

void StartLog(bool verbose) {
    Log::SetConsole(verbose ? Log::Console::All : Log::Console::Warnings);
    Log::HoldForFile();
    std::string version = VersionText();
    // VersionText ends in a line break, which would split this log entry in two.
    if (!version.empty() && version.back() == '\n') version.pop_back();
    Log::Write(version + ", resources in " + DefaultResourcesDir());
}

void OpenLogFile(const std::string& dataDir) {
    std::string error;
    if (!Log::OpenFile(LogFilePath(dataDir), Log::kFileCap, &error)) Log::Warn(error);
}

}  // namespace zumlo
