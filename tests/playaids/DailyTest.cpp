// The daily game through the real scene: the day's own deal beside the normal game, a resume that deals on as
// before, and which finished dailies count, with the clock moved as a player's would move.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/Daily.h"
#include "platform/services/Analytics.h"
#include "presentation/DailyGame.h"
#include "presentation/MainMenu_Handler.h"
#include "services/Custom_IDN.h"
#include "services/Custom_Sharing.h"
#include "support/GameSupport.h"
#include "support/SceneFixture.h"

namespace zumlo::gametest {
namespace {

namespace fs = std::filesystem;

const model::Day kDay = *model::ParseDate("2027-01-03");

std::string Text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DailyTest : public SceneFixture {
protected:
    void BootOn(model::Day day, const std::string& dir = "") {
        runner.reset();
        RunnerOptions options = support::Shortcuts();
        options.date = day;
        options.dataDir = dir;
        Boot(options);
    }
    fs::path GamePlay() { return fs::path(r().dataDir()) / "GamePlay"; }
    nlohmann::json Daily() { return r().DumpState()["daily"]; }
    nlohmann::json Tray() { return r().DumpState()["tray"]; }
    void TapDaily() {
        ASSERT_TRUE(r().Tap("Daily"));
        r().Wait(0.6f);
    }
    // Takes the tray away as placed shapes, which deals the next three.
    nlohmann::json NextDeal() {
        auto shapes = TileManager::_instance->numberTileList;
        for (auto& s : shapes) TileManager::_instance->RemoveShape_AfterPlaced(s.get());
        r().Step();
        return Tray();
    }
    // The daily in play ends with score + 1: the last tile fills the board and the next deal fits nowhere.
    void Finish(int score) {
        Position(AllBut({{0, 0}}, 1), {{0, {1}}}, score);
        ASSERT_TRUE(r().Drag(0, 0, 0, false));
        offered = false;
        ASSERT_TRUE(r().WaitUntil(
            [&] {
                offered = offered || r().ctx().Named("GameOverConfirm")->activeInHierarchy();
                return CardShown();
            },
            5));
    }
    bool offered = false;  // the continue offer came up on the way to the card
    std::vector<std::string> Entry() { return Daily()["entry"].get<std::vector<std::string>>(); }
};

// Everyone gets the day's deal, another day gets another; the normal game in progress stays as it was; a
// daily resumed in a later run deals on exactly as one played without a break.
TEST_F(DailyTest, DealsTheDaysGameBesideTheNormalOneAndResumesItsDeal) {
    const std::string dir = KeptDataDir();
    BootOn(kDay, dir);
    Play();
    const std::string normal = Text(GamePlay() / "Board.txt");
    ASSERT_FALSE(normal.empty());
    MainMenu_Handler::_instance->EnableScreen(true);
    r().Step();
    EXPECT_EQ(Entry(), (std::vector<std::string>{"Daily", "Today's game"}));
    TapDaily();
    const nlohmann::json first = Tray();
    EXPECT_EQ(Daily()["day"], "2027-01-03");
    EXPECT_TRUE(Daily()["playing"].get<bool>());
    EXPECT_EQ(Text(GamePlay() / "Board.txt"), normal) << "the normal game is untouched";
    EXPECT_TRUE(fs::exists(GamePlay() / "Daily.txt"));
    EXPECT_NE(Text(GamePlay() / "DailyDeal.txt").find("\"Date\":\"2027-01-03\""), std::string::npos);

    BootOn(kDay);  // another player, the same day
    TapDaily();
    EXPECT_EQ(Tray(), first);
    const nlohmann::json second = NextDeal();
    BootOn(kDay + 1);
    TapDaily();
    EXPECT_NE(Tray(), first) << "another day, another deal";

    BootOn(kDay, dir);  // the first player comes back
    r().Step();
    EXPECT_EQ(Entry(), (std::vector<std::string>{"Daily", "Resume"}));
    TapDaily();
    EXPECT_EQ(Tray(), first);
    EXPECT_EQ(NextDeal(), second) << "the resumed daily deals on from its saved draws";
    MainMenu_Handler::_instance->EnableScreen(true);
    ASSERT_TRUE(r().Tap("Play"));
    r().Wait(0.6f);
    EXPECT_FALSE(DailyGame::active());
    EXPECT_EQ(Text(GamePlay() / "Board.txt"), normal) << "play resumes the normal game";
}

// The days of one player: a game that runs past midnight counts for the day it began, a day finished once
// offers no second daily (nor does a clock turned back), a second finish of a day changes nothing, a missed day
// starts the streak again.
TEST_F(DailyTest, OneFinishedDailyADayCountsForTheDayItBegan) {
    BootOn(kDay);
    ASSERT_TRUE(VideoReady());
    TapDaily();
    r().SetDate(kDay + 1);  // midnight passes during the game
    Finish(411);
    EXPECT_FALSE(offered) << "no continue offer in a daily, though a video is ready";
    r().Wait(0.5f);
    ASSERT_TRUE(r().Tap("Share"));
    r().Wait(0.3f);
    EXPECT_EQ(Custom_Sharing::instance->message, "Zumlo daily 2027-01-03: 412 points, 0 lines, chain x0");
    ASSERT_TRUE(FromTheCardToTheMenu());
    auto daily = Daily();
    EXPECT_FALSE(daily["finishedToday"].get<bool>()) << "the game counted for the day it began";
    EXPECT_EQ(daily["streak"], 1);
    EXPECT_EQ(daily["best"], 412);
    EXPECT_EQ(Entry(), (std::vector<std::string>{"Daily", "Today's game"}));
    std::ifstream events(AnalyticsLog::AppEventsFile());
    const std::string log((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("\"Daily_Start\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"Daily_Complete\""), std::string::npos);

    TapDaily();  // the next day's
    const fs::path aside = fs::path(r().dataDir()) / "aside";
    fs::create_directories(aside);
    for (const char* f : {"Daily.txt", "DailyDeal.txt"}) fs::copy_file(GamePlay() / f, aside / f);
    Finish(99);
    ASSERT_TRUE(FromTheCardToTheMenu());
    EXPECT_EQ(Entry()[0], "Daily: 100");
    EXPECT_EQ(Entry()[1].rfind("Next in ", 0), 0u) << Entry()[1];
    EXPECT_EQ(Daily()["streak"], 2);
    TapDaily();
    EXPECT_TRUE(MenuUp()) << "today's is played";
    EXPECT_FALSE(Daily()["playing"].get<bool>());

    // The same day's daily once more, as a restored copy of the data brings it: it plays, but does not count.
    for (const char* f : {"Daily.txt", "DailyDeal.txt"}) fs::copy_file(aside / f, GamePlay() / f);
    MainMenu_Handler::_instance->EnableScreen(true);
    TapDaily();
    ASSERT_FALSE(MenuUp());
    Finish(499);
    ASSERT_TRUE(FromTheCardToTheMenu());
    EXPECT_EQ(Entry()[0], "Daily: 100") << "the first finish of the day is the one that counts";
    EXPECT_EQ(Daily()["best"], 412);
    EXPECT_EQ(Daily()["streak"], 2);

    r().SetDate(kDay);  // the clock turned back to a day already played
    EXPECT_EQ(Entry()[0], "Daily: 412");
    TapDaily();
    EXPECT_TRUE(MenuUp());
    EXPECT_EQ(Daily()["streak"], 2);
    EXPECT_EQ(Daily()["longestStreak"], 2);

    r().SetDate(kDay + 3);  // a day missed
    EXPECT_EQ(Daily()["streak"], 0);
    EXPECT_EQ(Entry(), (std::vector<std::string>{"Daily", "Today's game"}));
    TapDaily();
    Finish(9);
    ASSERT_TRUE(FromTheCardToTheMenu());
    daily = Daily();
    EXPECT_EQ(daily["streak"], 1);
    EXPECT_EQ(daily["longestStreak"], 2);
    EXPECT_EQ(daily["lastSevenDays"], nlohmann::json({false, false, false, true, true, false, true}));
    EXPECT_EQ(r().DumpState()["stats"]["dailyStreak"], 1);
}

}  // namespace
}  // namespace zumlo::gametest
