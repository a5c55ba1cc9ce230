#pragma once
// What the tests of the real game binary share: a folder of the test's own, the game's command line on a
// data folder, and running a command for its exit status and everything it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "presentation/SavedGame.h"

namespace zumlo::support {

struct CommandResult {
    int status = -1;     // -1: ended by a signal, or never started
    std::string output;  // standard output and standard error, interleaved as printed
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// A whole file as it is on disk; "" when it cannot be read.
inline std::string ReadFileText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// An empty folder named after the running test and this process, so parallel runs never share one.
inline std::filesystem::path FreshTestFolder(const std::string& tag) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zumlo-" + tag + "-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Put before a command: runs it on an X server of its own (tests/support/on-private-x.sh, safe to start many
// at once), with no sound card. SDL is sent straight to X11, whatever session the tests run in: a window test
// never ends up on another video driver. The X server's driver modules are loaded and dropped behind our back
// and keep what they allocated: leak reports of a sanitizer build would only speak of them.
inline const std::string kOnPrivateXServer =
    "env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 sh " ZUMLO_SOURCE_DIR
    "/tests/support/on-private-x.sh ";

// The game binary on `dataDir`, followed by `args`. The country lookup goes to a closed local port: no run
// reaches the outside network.
inline std::string GameCommand(const std::filesystem::path& dataDir, const std::string& args) {
    return std::string(ZUMLO_BINARY) + " --country-lookup http://127.0.0.1:9/json --data-dir " + dataDir.string() +
           " " + args;
}

// A board with no room left: every cell holds a 1, so no line sums to 10 and nothing fits.
inline std::string FullBoardSave(int score) {
    std::string grid;
    for (int r = 0; r < 6; ++r)
        for (int col = 0; col < 6; ++col)
            grid += std::string(grid.empty() ? "" : ",") + "{\"x\":" + std::to_string(r) +
                    ",\"y\":" + std::to_string(col) + ",\"number\":1}";
    return zumlo::SaveText::Scramble("{\"Score\":" + std::to_string(score) + ",\"Grid\":[" + grid +
                                        "],\"ShapeArray\":[{\"Shape\":0,\"ShapeNumbers\":{\"0\":1}}]}");
}

}  // namespace zumlo::support
