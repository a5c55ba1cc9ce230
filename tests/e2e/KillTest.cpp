// The real binary, killed without warning in the middle of play, again and again: every restart must find
// either a game exactly as it was saved or no game at all, never a damaged or half-written one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "presentation/SaveManager.h"

namespace fs = std::filesystem;
using namespace zumlo;

namespace {

pid_t Spawn(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

using Cell = std::tuple<int, int, int>;  // row, col, number

TEST(KilledAtRandomMoments, EveryRestartResumesTheSavedGameOrDealsAFreshOne) {
    const fs::path dir = fs::temp_directory_path() / ("zumlo-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = dir / "data", save = data / "GamePlay" / "Board.txt";

    // A long game of drags all over the board; drops that do not fit just go back to the tray.
    std::mt19937 rng(20261223);
    std::ostringstream play;
    play << "pref Tutorial 1\npref GDPR_Consent 2\nwait 0.2\ntap Play\nwait 0.5\n";
    for (int i = 0; i < 80; ++i) play << "drag " << i % 3 << " " << rng() % 6 << " " << rng() % 6 << "\n";
    play << "quit\n";
    std::ofstream(dir / "play.txt") << play.str();
    std::ofstream(dir / "look.txt") << "pref Tutorial 1\npref GDPR_Consent 2\nwait 0.2\ntap Play\nwait 0.3\ndump "
                                    << (dir / "state.json").string() << "\nquit\n";
    auto game = [&](const std::string& script) {
        return std::vector<std::string>{ZUMLO_BINARY,       "--headless",
                                        "--seed",           std::to_string(rng() % 1000),
                                        "--country-lookup", "http://127.0.0.1:9/json",
                                        "--data-dir",       data.string(),
                                        "--script",         (dir / script).string()};
    };

    int resumed = 0, fresh = 0;
    for (int round = 0; round < 16; ++round) {
        const pid_t pid = Spawn(game("play.txt"));
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + rng() % 400));
        kill(pid, SIGKILL);
        Wait(pid);

        // What the killed run left behind must be a whole save or none.
        std::vector<Cell> saved;
        int savedScore = 0;
        size_t savedShapes = 0;
        const bool hadSave = fs::exists(save);
        if (hadSave) {
            std::string error;
            auto json = SaveManager::Unscramble(ReadAll(save), &error);
            ASSERT_TRUE(json) << "round " << round << ": " << error;
            auto game = SaveManager::ParseDocument(*json, 6, &error);
            ASSERT_TRUE(game) << "round " << round << ": " << error << "\n" << *json;
            for (auto& t : game->Grid) saved.emplace_back(t.x, t.y, t.number);
            savedScore = game->Score;
            savedShapes = game->ShapeArray.size();
        }

        // The next start shows exactly that game, or a fresh one when there was none.
        fs::remove(dir / "state.json");
        ASSERT_EQ(Wait(Spawn(game("look.txt"))), 0) << "round " << round;
        std::ifstream in(dir / "state.json");
        const auto state = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(state.is_discarded()) << "round " << round;
        std::vector<Cell> shown;
        for (auto& c : state["board"]) shown.emplace_back(c["row"], c["col"], c["number"]);
        std::sort(saved.begin(), saved.end());
        std::sort(shown.begin(), shown.end());
        if (hadSave) {
            EXPECT_EQ(shown, saved) << "round " << round;
            EXPECT_EQ(state["score"].get<int>(), savedScore) << "round " << round;
            EXPECT_EQ(state["tray"].size(), savedShapes) << "round " << round;
            ++resumed;
        } else {
            EXPECT_TRUE(shown.empty()) << "round " << round;
            EXPECT_EQ(state["score"].get<int>(), 0) << "round " << round;
            EXPECT_EQ(state["tray"].size(), 3u) << "round " << round;
            ++fresh;
        }
        for (auto& entry : fs::directory_iterator(save.parent_path()))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                << "round " << round << ": a save was found damaged: " << entry.path();
    }
    std::printf("kills: %d restarts resumed a saved game, %d dealt a fresh one\n", resumed, fresh);
    EXPECT_GT(resumed, 0);
    fs::remove_all(dir);
}

}  // namespace
