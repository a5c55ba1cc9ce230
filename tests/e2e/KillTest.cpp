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
#include <optional>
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

bool HasLineOfTen(const std::vector<Cell>& cells) {
    int rows[6] = {}, cols[6] = {};
    for (auto [row, col, number] : cells) {
        rows[row] += number;
        cols[col] += number;
    }
    for (int i = 0; i < 6; ++i)
        if (rows[i] == 10 || cols[i] == 10) return true;
    return false;
}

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
            auto json = SaveText::Unscramble(ReadAll(save), &error);
            ASSERT_TRUE(json) << "round " << round << ": " << error;
            auto game = SavedGame::FromJson(*json, 6, &error);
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
        if (hadSave && HasLineOfTen(saved)) {
            // Killed while a drop's clear played out: the file holds the drop, and the resume clears again.
            EXPECT_TRUE(std::includes(saved.begin(), saved.end(), shown.begin(), shown.end())) << "round " << round;
            EXPECT_LT(shown.size(), saved.size()) << "round " << round;
            EXPECT_GE(state["score"].get<int>(), savedScore + 10) << "round " << round;
            ++resumed;
        } else if (hadSave) {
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

// The last shape of a tray deals a new tray, and the shape's row clears over the next second: a game killed
// or closed at any moment after that drop must come back with the shape's tile and points. The window front
// end runs in real time, so the moments after the drop are far enough apart to aim at.
TEST(KilledRightAfterTheLastShapeOfATray, TheNextStartHasThatShapesTileAndPoints) {
    const std::string xvfb = "/usr/bin/Xvfb";
    if (access(xvfb.c_str(), X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path dir = fs::temp_directory_path() / ("zumlo-kill-tray-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = dir / "data", save = data / "GamePlay" / "Board.txt";

    // A private display for the window; Xvfb names its number on the pipe.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t server =
        Spawn({xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0", "720x1280x24", "-nolisten", "tcp"});
    close(ready[1]);
    struct StopServer {
        pid_t pid;
        ~StopServer() {
            unsetenv("DISPLAY");
            kill(pid, SIGTERM);
            Wait(pid);
        }
    } stopServer{server};
    std::string display;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') display += c;
    close(ready[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";

    // Row 0 holds 4 and 5; the tray's only shape, a 1, completes it. Score 100.
    const std::string position = R"({"Score":100,"Grid":[{"x":0,"y":0,"number":4},{"x":0,"y":1,"number":5}],)"
                                 R"("ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":1}}]})";
    std::ofstream(dir / "play.txt") << "pref Tutorial 1\npref GDPR_Consent 2\nwait 0.2\ntap Play\n"
                                       "drag 0 0 2 nowait\nwait 4\nquit\n";
    std::ofstream(dir / "look.txt") << "pref Tutorial 1\npref GDPR_Consent 2\nwait 0.2\ntap Play\nwait 3\ndump "
                                    << (dir / "state.json").string() << "\nquit\n";
    const std::vector<std::string> common{"--country-lookup", "http://127.0.0.1:9/json", "--data-dir", data.string()};
    auto args = [&](std::vector<std::string> front, const std::string& script) {
        front.insert(front.end(), common.begin(), common.end());
        front.push_back("--script");
        front.push_back((dir / script).string());
        return front;
    };
    setenv("DISPLAY", (":" + display).c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::mt19937 rng(20261224);
    const int rounds = 6;
    for (int round = 0; round < rounds; ++round) {
        fs::remove_all(data);
        fs::create_directories(save.parent_path());
        std::ofstream(save) << SaveText::Scramble(position);

        const pid_t pid = Spawn(args({ZUMLO_BINARY}, "play.txt"));
        // The drop is the first write that no longer holds the position above: the new tray, or the tile.
        bool dropped = false;
        for (int i = 0; i < 15000 && !dropped; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            auto json = SaveText::Unscramble(ReadAll(save));
            auto game = json ? SavedGame::FromJson(*json, 6) : std::nullopt;
            dropped = game && (game->ShapeArray.size() != 1 || game->Grid.size() != 2 || game->Score != 100);
        }
        // From the moment of the drop to well after the row has cleared and the move settled.
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 1400 / rounds + rng() % 100));
        const int signal = round % 4 == 3 ? SIGTERM : SIGKILL;
        kill(pid, signal);
        Wait(pid);
        ASSERT_TRUE(dropped) << "round " << round << ": the drop never reached the file";

        fs::remove(dir / "state.json");
        ASSERT_EQ(Wait(Spawn(args({ZUMLO_BINARY, "--headless"}, "look.txt"))), 0) << "round " << round;
        std::ifstream in(dir / "state.json");
        const auto state = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(state.is_discarded()) << "round " << round;
        EXPECT_EQ(state["score"].get<int>(), 111) << "round " << round << ": the tile's point and the row's ten";
        EXPECT_TRUE(state["board"].empty()) << "round " << round << ": " << state["board"].dump();
        EXPECT_EQ(state["tray"].size(), 3u) << "round " << round;
    }
    fs::remove_all(dir);
}

}  // namespace
