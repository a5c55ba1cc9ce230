// The statistics of one game played over several runs of the real binary: quit, start again, finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "presentation/SaveManager.h"
#include "support/BinarySupport.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using zumlo::support::RunCommand;

// Row 0 holds 3 and 3; every other row is full of 1s but for (5,5). The tray: a 4, a 1 and a square. The 4 at
// (0,2) clears row 0 and the 1 fills (5,5); then the square fits nowhere and the game is decided.
std::string NearlyDecided(int score) {
    std::string grid = R"({"x":0,"y":0,"number":3},{"x":0,"y":1,"number":3})";
    for (int r = 1; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (r != 5 || c != 5)
                grid += ",{\"x\":" + std::to_string(r) + ",\"y\":" + std::to_string(c) + ",\"number\":1}";
    return "{\"Score\":" + std::to_string(score) + ",\"Grid\":[" + grid +
           R"(],"ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":4}},{"Shape":0,"ShapeNumbers":{"0":1}},)"
           R"({"Shape":9,"ShapeNumbers":{"0":1,"1":1,"2":1,"3":1}}]})";
}

// Every cell a 1: no line sums to 10 and nothing fits.
std::string NoMoveLeft(int score) {
    std::string grid;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            grid += std::string(grid.empty() ? "" : ",") + "{\"x\":" + std::to_string(r) +
                    ",\"y\":" + std::to_string(c) + ",\"number\":1}";
    return "{\"Score\":" + std::to_string(score) + ",\"Grid\":[" + grid +
           R"(],"ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":1}}]})";
}

class StatisticsBinary : public ::testing::Test {
protected:
    void SetUp() override {
        dir = zumlo::support::FreshTestFolder("stats");
        fs::create_directories(dir / "data" / "GamePlay");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Save() const { return dir / "data" / "GamePlay" / "Board.txt"; }
    void WriteSave(const std::string& game) const { std::ofstream(Save()) << zumlo::SaveText::Scramble(game); }
    void Videos(bool ready) const {
        std::ofstream(dir / "data" / "adnetwork.json")
            << (ready ? R"({"rewarded": {"loadLatency": 0.5, "fill": 1.0, "length": 1}})"
                      : R"({"rewarded": {"fill": 0.0}})");
    }

    // Runs the game once on the data folder with these script lines after the preferences of a player who
    // has seen the lesson; `dump NAME` lines write NAME.json into the test's folder. Returns the dumps.
    std::vector<json> Run(const std::vector<std::string>& lines) {
        std::string script = "pref Tutorial 1\npref GDPR_Consent 2\n";
        std::vector<std::string> dumps;
        for (const std::string& line : lines) {
            if (line.rfind("dump ", 0) == 0) {
                dumps.push_back((dir / (line.substr(5) + ".json")).string());
                script += "dump " + dumps.back() + "\n";
            } else {
                script += line + "\n";
            }
        }
        script += "quit\n";
        const fs::path file = dir / ("run" + std::to_string(++runs) + ".txt");
        std::ofstream(file) << script;
        const auto r =
            RunCommand(zumlo::support::GameCommand(dir / "data", "--headless --seed 5 --script " + file.string()));
        EXPECT_EQ(r.status, 0) << r.output;
        std::vector<json> out;
        for (const std::string& d : dumps) {
            std::ifstream in(d);
            out.push_back(json::parse(in, nullptr, false));
            EXPECT_FALSE(out.back().is_discarded()) << d << "\n" << r.output;
        }
        return out;
    }

    fs::path dir;
    int runs = 0;
};

json Counters(int lines, int tiles, int chain) {
    return {{"linesCleared", lines}, {"tilesPlaced", tiles}, {"longestChain", chain}};
}

bool Shows(const json& state, const std::string& screen) {
    for (auto& s : state["screens"])
        if (s == screen) return true;
    return false;
}

TEST_F(StatisticsBinary, AGameOverThreeRunsCountsWholeAndIsPlayedOnceDecidedEvenIfClosedAtOnce) {
    Videos(false);
    WriteSave(NearlyDecided(20));

    // First run: the 4 clears row 0 (1 tile, 1 line), then the player quits.
    const auto first = Run({"wait 1", "tap Play", "wait 0.6", "drag 0 0 2", "wait 0.5", "dump first"});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["score"], 31);
    EXPECT_EQ(first[0]["stats"]["game"], Counters(1, 1, 1)) << first[0]["stats"].dump();
    EXPECT_EQ(first[0]["stats"]["gamesPlayed"], 0);

    // Second run: the resumed tray starts at slot 0; the 1 decides the game, and the player quits well before
    // the menu comes.
    const auto second =
        Run({"wait 1", "tap Play", "wait 0.6", "dump resumed", "drag 0 5 5 nowait", "wait 0.3", "dump decided"});
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]["stats"]["game"], Counters(1, 1, 1)) << "the earlier run's counters come back";
    EXPECT_FALSE(second[1]["saveFile"].get<bool>()) << "the game is decided";
    EXPECT_FALSE(Shows(second[1], "MainMenu"));
    const json played = {{"gamesPlayed", 1},  {"bestScore", 32},    {"averageLast20", 32},
                         {"linesCleared", 1}, {"longestChain", 1},  {"tilesPlaced", 2},
                         {"dailyStreak", 0},  {"longestStreak", 0}, {"game", Counters(1, 2, 1)}};
    EXPECT_EQ(second[1]["stats"], played) << second[1]["stats"].dump();

    // Third run: nothing to resume; the game was counted once, whole.
    const auto third = Run({"wait 1", "dump after"});
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0]["stats"], played) << third[0]["stats"].dump();
    EXPECT_EQ(third[0]["bestScore"], 32);

    // A new game clears the running counters and leaves the totals.
    const auto fourth = Run({"wait 1", "tap Play", "wait 0.6", "dump fresh"});
    ASSERT_EQ(fourth.size(), 1u);
    EXPECT_EQ(fourth[0]["stats"]["game"], Counters(0, 0, 0));
    EXPECT_EQ(fourth[0]["stats"]["gamesPlayed"], 1);
    EXPECT_EQ(fourth[0]["stats"]["tilesPlaced"], 2);
}

TEST_F(StatisticsBinary, AContinuedGameKeepsItsOneEntryAndBringsItUpToDateWhenItEnds) {
    Videos(true);
    WriteSave(NearlyDecided(20));

    // First run: a clear, the deciding 1, a rewarded video, one shape on the emptied board; then quit.
    const auto first = Run({"wait 7", "tap Play", "wait 0.6", "drag 0 0 2", "drag 1 5 5 nowait", "wait 0.8",
                            "dump offer", "tap Continue", "wait 2", "tap Close", "wait 1", "dump continued",
                            "drag 0 2 2", "wait 0.5", "dump played"});
    ASSERT_EQ(first.size(), 3u);
    ASSERT_TRUE(Shows(first[0], "GameOverConfirm")) << first[0]["screens"].dump();
    EXPECT_EQ(first[0]["stats"]["gamesPlayed"], 1) << "counted when it was decided, with the offer still up";
    EXPECT_EQ(first[0]["stats"]["averageLast20"], 32);
    ASSERT_TRUE(first[1]["board"].empty()) << first[1]["board"].dump();
    ASSERT_EQ(first[1]["tray"].size(), 3u);
    EXPECT_EQ(first[1]["stats"]["game"], Counters(1, 2, 1)) << "a continue is the same game";
    const int shapeTiles = first[2]["board"].size();
    ASSERT_GT(shapeTiles, 0) << first[2].dump();
    const int score = first[2]["score"];
    EXPECT_EQ(score, 32 + shapeTiles);
    EXPECT_EQ(first[2]["stats"]["game"], Counters(1, 2 + shapeTiles, 1));

    // Later the continued game runs out of moves (a saved board where nothing fits) and ends.
    Videos(false);
    WriteSave(NoMoveLeft(score + 40));
    const auto second = Run({"wait 1", "tap Play", "wait 2", "dump ended"});
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(Shows(second[0], "GameOverScreen")) << second[0]["screens"].dump();
    EXPECT_EQ(second[0]["gameOverCard"]["tiles"], std::to_string(2 + shapeTiles)) << "the card reads the store";
    EXPECT_EQ(second[0]["gameOverCard"]["lines"], "1");
    EXPECT_EQ(second[0]["gameOverCard"]["chain"], "x1");
    const json ended = {{"gamesPlayed", 1},  {"bestScore", score + 40}, {"averageLast20", score + 40},
                        {"linesCleared", 1}, {"longestChain", 1},       {"tilesPlaced", 2 + shapeTiles},
                        {"dailyStreak", 0},  {"longestStreak", 0},      {"game", Counters(1, 2 + shapeTiles, 1)}};
    EXPECT_EQ(second[0]["stats"], ended) << second[0]["stats"].dump();
}

// Quit at any moment of a move that clears a row, start again, and the game's counters are as they were: a
// move saved before its clear is cleared again on the resume, and its line counts once.
TEST_F(StatisticsBinary, AQuitAtAnyMomentOfAClearingMoveKeepsTheGamesCounters) {
    Videos(false);
    for (const char* moment : {"0.02", "0.3", "0.9", "1.5"}) {
        SCOPED_TRACE(std::string("quit ") + moment + " s after the drop");
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data" / "GamePlay");
        WriteSave(NearlyDecided(20));
        Run({"wait 1", "tap Play", "wait 0.6", "drag 0 0 2 nowait", std::string("wait ") + moment});
        const auto resumed = Run({"wait 1", "tap Play", "wait 2", "dump resumed"});
        ASSERT_EQ(resumed.size(), 1u);
        EXPECT_EQ(resumed[0]["score"], 31);
        EXPECT_EQ(resumed[0]["stats"]["game"], Counters(1, 1, 1)) << resumed[0]["stats"].dump();
        EXPECT_EQ(resumed[0]["stats"]["gamesPlayed"], 0);
    }
}

}  // namespace
