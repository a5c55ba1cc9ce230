/*
 * Shared tools for tests that prepare files on disk, run the game over them and look at what it
 * saved or logged. The free functions write and read files directly and search the log. The
 * fixture makes a temporary folder for each test; a test puts its files there first, then calls
 * Boot, since the runner starts on whatever the folder holds.
 */
#pragma once
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/GameSupport.h"
#include "app/GameRunner.h"
#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileManager.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/PrefKeys.h"
#include "presentation/SaveManager.h"

namespace zumlo::savetest {

using support::MakeTempDir;

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be read gives a marker text, so a comparison fails with a readable message,
// while an empty file still gives an empty string.
inline std::string ReadText(const std::string& path) { return Files::ReadAll(path).value_or("<missing>"); }

inline int LogLinesWith(const std::string& part) {
    const auto& lines = Log::Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// Writes beyond `bytes` into any file fail (as on a full disk) while this lives.
class FileSizeLimit {
public:
    // Exceeding the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
    // write fail with an error instead. Only the soft limit is lowered, so the old one can be
    // restored. Both settings apply to the whole process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // The limit goes back before the signal handler, so the low limit is never in force with the
    // old handler.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// The whole game on the headless runner over a data folder the test prepares first.
class SaveSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = MakeTempDir("save");
        ASSERT_FALSE(dataDir.empty());
    }
    void TearDown() override {
        // The game must be gone before its folder is removed.
        runner.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void Boot(RunnerOptions options = support::Shortcuts()) {
        // Replaces any folder the caller set, so a test cannot run outside its temporary one.
        options.dataDir = dataDir;
        runner = support::Boot(std::move(options));
    }
    void PressPlay() {
        ASSERT_TRUE(runner->Tap("Play"));
        runner->Wait(1.0f);
    }
    std::string SavePath() const { return dataDir + "/GamePlay/Board.txt"; }
    void WriteSaveJson(const std::string& json) { WriteText(SavePath(), SaveText::Scramble(json)); }

    int TilesOnBoard() const {
        int n = 0;
        for (auto& row : GridManager::GridArray)
            for (GridElement* cell : row)
                if (cell && cell->HasChild()) ++n;
        return n;
    }
    int TrayCount() const {
        int n = 0;
        for (auto& s : TileManager::_instance->numberTileList)
            if (s) ++n;
        return n;
    }

    std::string dataDir;
    std::unique_ptr<GameRunner> runner;
};

}  // namespace zumlo::savetest
