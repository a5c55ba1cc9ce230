// Statistics over finished games: counted through the real game, kept with a digest, shown from the settings.
#include <gtest/gtest.h>

#include "platform/storage/PlayerPrefs.h"
#include "presentation/Color_Handler.h"
#include "presentation/GameStats.h"
#include "presentation/SaveManager.h"
#include "support/SceneFixture.h"

namespace zumlo::gametest {
namespace {

bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

class StatisticsTest : public SceneFixture {
protected:
    nlohmann::json Stats() { return r().DumpState()["stats"]; }
    // The end-of-move check found no move: the game ends as it does in play, on its result card, and the card's
    // Home leads back to the menu.
    void EndAndReturnToMenu() {
        ASSERT_TRUE(r().WaitUntil([&] { return r().InputAllowed(); }, 6));
        SaveManager::DeleteFile(SaveManager::kFolder, SaveManager::kFile);
        GameManager::_instance->GameOver();
        ASSERT_TRUE(FromTheCardToTheMenu());
    }
    void PlayFromMenu() {
        ASSERT_TRUE(r().Tap("Play"));
        r().Wait(0.6f);
    }
};

TEST_F(StatisticsTest, ThreeScriptedGamesAddUp) {
    Boot();
    const auto fresh = Stats();
    EXPECT_EQ(fresh["gamesPlayed"], 0);
    EXPECT_EQ(fresh["averageLast20"], 0);

    // One line with a pair: 2 tiles, 10 points.
    PlayFromMenu();
    Position({{0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 1, 2},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0}},
             {{1, {3, 4}}, {0, {1}}}, 0);
    ASSERT_TRUE(r().Drag(0, 2, 0));
    EndAndReturnToMenu();
    EXPECT_EQ(Stats()["gamesPlayed"], 1) << "counted once the game has finished";

    // A three-step chain from one tile: 1 tile, 3 lines, 10 + 20 + 30 points.
    PlayFromMenu();
    Position({{0, 0, 0, 0, 0, 0},
              {1, 1, 1, 3, 4, 2},
              {0, 0, 0, 0, 0, 5},
              {0, 0, 0, 0, 0, 1},
              {0, 0, 0, 0, 0, 2},
              {0, 0, 0, 1, 3, 3}},
             {{0, {3}}, {0, {1}}}, 0);
    ASSERT_TRUE(r().Drag(0, 0, 0));
    EndAndReturnToMenu();

    // The last cell filled, then no move: the game ends by itself.
    PlayFromMenu();
    Position(AllBut({{0, 0}}, 1), {{0, {1}}}, 7);
    ASSERT_TRUE(r().Drag(0, 0, 0, false));
    ASSERT_TRUE(FromTheCardToTheMenu());

    const auto s = Stats();
    EXPECT_EQ(s["gamesPlayed"], 3);
    EXPECT_EQ(s["tilesPlaced"], 4);
    EXPECT_EQ(s["linesCleared"], 4);
    EXPECT_EQ(s["longestChain"], 3);
    EXPECT_EQ(s["bestScore"], 61);
    EXPECT_EQ(s["averageLast20"], (12 + 61 + 8) / 3);
}

TEST_F(StatisticsTest, TheAverageIsOverTheLastTwentyGames) {
    Boot();
    GameStats& stats = *GameStats::_instance;
    for (int score = 0; score < 25; ++score) {
        stats.StartOfGame();
        stats.GameDecided(score);
        stats.GameDecided(score);  // a second report of the same end counts nothing
    }
    EXPECT_EQ(GameStats::Read().gamesPlayed, 25);
    EXPECT_EQ(GameStats::Read().averageRecent, (5 + 24) * 20 / 2 / 20);
}

TEST_F(StatisticsTest, ThePanelFromTheSettingsShowsTheFiguresInTheThemesColours) {
    Boot();
    GameStats& stats = *GameStats::_instance;
    for (int score : {30, 61, 20}) {
        stats.StartOfGame();
        stats.TilesPlaced(2);
        stats.LinesCleared(1, 3);
        stats.GameDecided(score);
    }
    ASSERT_TRUE(r().Tap("Settings"));
    r().Wait(0.6f);
    ASSERT_TRUE(r().Tap("Statistics"));
    r().Step();
    ASSERT_TRUE(stats.PanelShown());
    std::vector<std::string> shown;
    for (Label* v : stats._values) shown.push_back(v->text);
    // Best score is the stored best, which these direct reports leave alone.
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "0", "37", "3", "3", "6", "0", "0"}));
    const Color tile = Color::From(Color_Handler::_instance->_tileColors[0]);
    EXPECT_EQ(stats._values[0]->color.r, tile.r);
    EXPECT_EQ(stats._values[0]->color.g, tile.g);
    ASSERT_TRUE(r().Tap("StatisticsClose"));
    r().Step();
    EXPECT_FALSE(stats.PanelShown());
    EXPECT_TRUE(Shown(r().ctx().Named("SettingsScreen")));
}

TEST_F(StatisticsTest, AValueEditedInTheStoreReadsAsItsDefault) {
    Boot();
    GameStats& stats = *GameStats::_instance;
    stats.StartOfGame();
    stats.TilesPlaced(9);
    stats.LinesCleared(2, 1);
    stats.GameDecided(40);
    ASSERT_EQ(Stats()["tilesPlaced"], 9);
    // Written past the digest, as an edited preference file would be.
    PlayerPrefs::SetInt(GameStats::kTilesPlaced, 5000);
    PlayerPrefs::SetInt(GameStats::kGamesPlayed, 77);
    const auto s = Stats();
    EXPECT_EQ(s["tilesPlaced"], 0);
    EXPECT_EQ(s["gamesPlayed"], 0);
    EXPECT_EQ(s["linesCleared"], 2) << "untouched values keep theirs";
}

// Every way into a game: a resume brings its counters back, even over a board already played in this run;
// a new game (a fresh deal, or a damaged file that stands for none) starts them at 0.
TEST_F(StatisticsTest, AResumeBringsTheGamesCountersBackAndANewGameStartsThemAtZero) {
    Boot();
    GameStats& stats = *GameStats::_instance;
    PlayFromMenu();
    Position({{0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {3, 3, 0, 0, 0, 0}},
             {{0, {4}}, {0, {1}}}, 0);
    ASSERT_TRUE(r().Drag(0, 0, 2));
    const GameStats::GameCounters played{1, 1, 1};
    auto same = [](GameStats::GameCounters a, GameStats::GameCounters b) {
        return a.linesCleared == b.linesCleared && a.tilesPlaced == b.tilesPlaced && a.longestChain == b.longestChain;
    };
    ASSERT_TRUE(same(GameStats::ReadGame(), played));

    // Counted in memory past the last save, as a clear still playing out is: the resume goes by the store.
    stats.TilesPlaced(5);
    stats.LinesCleared(2, 4);
    game().StartGame();
    EXPECT_TRUE(same(stats.Current(), played));
    EXPECT_TRUE(same(GameStats::ReadGame(), played));

    // A damaged file is no game to resume.
    Files::WriteAtomic(SaveFilePath(), "not a saved game");
    game().StartGame();
    EXPECT_TRUE(same(stats.Current(), {}));
    EXPECT_TRUE(same(GameStats::ReadGame(), {}));

    // Nor is a fresh deal, after counters came back from a file.
    ASSERT_TRUE(r().Drag(0, 2, 2));
    ASSERT_GT(GameStats::ReadGame().tilesPlaced, 0);
    Files::Delete(SaveFilePath());
    game().StartGame();
    EXPECT_TRUE(same(GameStats::ReadGame(), {}));
    EXPECT_EQ(Stats()["gamesPlayed"], 0);
}

}  // namespace
}  // namespace zumlo::gametest
