#pragma once
#include <string>

namespace zumlo {

// A player's console shows only warnings and errors; `verbose` shows every line. Until OpenLogFile, the
// lines are held for the file.
void StartLog(bool verbose);

// zumlo.log in the data folder, the previous run's kept as zumlo.log.1. A file that cannot be opened is a
// warning on the console, and the game runs on without one.
void OpenLogFile(const std::string& dataDir);

std::string LogFilePath(const std::string& dataDir);

}  // namespace zumlo
