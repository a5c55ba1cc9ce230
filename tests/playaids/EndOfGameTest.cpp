// The end of a game says why it stopped and what continuing costs, then shows the game on its result card.
#include <gtest/gtest.h>

#include <chrono>

#include "support/GameSupport.h"
#include "support/SceneFixture.h"
#include "platform/device/Application.h"
#include "platform/ui/Button.h"
#include "presentation/NewBestBanner.h"
#include "services/Custom_Sharing.h"
#include "presentation/MainMenu_Handler.h"
#include "presentation/GameOver_Handler.h"
#include "services/Custom_IDN.h"

namespace zumlo::gametest {
namespace {

bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

class EndOfGameTest : public SceneFixture {
protected:
    // A full board but one cell and a single tile for it: the move is played, the next deal fits nowhere.
    void LastMove(int score) {
        Position(AllBut({{0, 0}}, 1), {{0, {1}}}, score);
        ASSERT_TRUE(r().Drag(0, 0, 0, false));
    }
    GameObject* Panel() { return r().ctx().Named("GameOverConfirm"); }
    GameObject* Menu() { return r().ctx().Named("MainMenu"); }
    std::vector<std::string> PanelTexts() {
        std::vector<std::string> out;
        for (Label* l : Panel()->GetComponentsInChildren<Label>())
            if (Shown(l->gameObject())) out.push_back(l->text);
        return out;
    }
};

TEST_F(EndOfGameTest, TheOfferSaysNoMoreMovesAndWhatContinuingCosts) {
    Boot();
    Play();
    ASSERT_TRUE(VideoReady());
    LastMove(50);
    ASSERT_TRUE(r().WaitUntil([&] { return Shown(Panel()); }, 3));
    const auto texts = PanelTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "No more moves"), texts.end());
    GameObject* ok = r().FindButton("Continue");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetComponentInChildren<Label>()->text, "Watch a video");
    // Above the countdown bar.
    GameObject* reason = Panel()->FindChild("NoMoreMoves");
    GameObject* bar = Panel()->FindChild("BarTrack");
    ASSERT_TRUE(reason && bar);
    EXPECT_GT(reason->transform.localPosition.y, bar->transform.localPosition.y);
}

// A bot or a play script drags the last move and then answers the offer: the drag's wait for input ends with
// the game, while the countdown still runs.
TEST_F(EndOfGameTest, ADragThatEndsTheGameReturnsWhileTheOfferCanStillBeTaken) {
    Boot();
    Play();
    ASSERT_TRUE(VideoReady());
    Position(AllBut({{0, 0}}, 1), {{0, {1}}}, 50);
    ASSERT_TRUE(r().Drag(0, 0, 0));
    EXPECT_FALSE(r().InputAllowed());
    ASSERT_TRUE(r().WaitUntil([&] { return Shown(Panel()); }, 1));
    r().Wait(0.5f);  // slid into place
    ASSERT_TRUE(r().Tap("Continue"));
    EXPECT_TRUE(r().WaitUntil([] { return Application::takeoverActive(); }, 1)) << "the video plays";
}

// The result card says what the game was: a new best (or a tie with the best) as "New Best Score" with the
// score and no cup; below the best, "No More Moves!", both scores and the cup; and the game's own figures.
TEST_F(EndOfGameTest, TheResultCardShowsTheGameAndItsBestAsItsRulesSay) {
    struct Case {
        const char* name;
        int best, score;
        const char* result;
        bool cup;
    } cases[] = {{"a new best", 20, 50, "New Best Score", false},
                 {"a tie with the best", 51, 50, "New Best Score", false},
                 {"below the best", 500, 50, "No More Moves!", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner.reset();
        RunnerOptions options = support::Shortcuts();
        options.prefs = {{"BestScore", c.best}};
        Boot(options);
        Play();
        LastMove(c.score);  // the last tile adds a point
        ASSERT_TRUE(r().WaitUntil([&] { return CardShown(); }, 5));
        EXPECT_FALSE(Shown(Menu()));
        const auto card = r().DumpState()["gameOverCard"];
        EXPECT_EQ(card["result"], c.result);
        const std::string score = std::to_string(c.score + 1);
        if (c.cup) {
            EXPECT_EQ(card["score"], score);
            EXPECT_EQ(card["best"], std::to_string(c.best));
            EXPECT_EQ(card["newBest"], "");
        } else {
            EXPECT_EQ(card["newBest"], score);
            EXPECT_EQ(card["score"], "");
        }
        EXPECT_EQ(GameOver_Handler::_instance->_cupIconObj->activeSelf(), c.cup);
        EXPECT_EQ(card["tiles"], "1") << "the game's own figures: one tile placed";
        EXPECT_EQ(card["lines"], "0");
        EXPECT_EQ(card["chain"], "x0");
        ASSERT_TRUE(FromTheCardToTheMenu());
        EXPECT_FALSE(NewBestBanner::_instance->shown()) << "no second celebration on the menu";
    }
}

// "Play again" starts a fresh game from the card; Share passes the game on through the share sheet.
TEST_F(EndOfGameTest, TheResultCardPlaysAgainAndShares) {
    Boot();
    Play();
    LastMove(50);
    ASSERT_TRUE(r().WaitUntil([&] { return CardShown(); }, 5));
    r().Wait(0.5f);
    ASSERT_TRUE(r().Tap("Share"));
    r().Wait(0.3f);
    EXPECT_NE(Custom_Sharing::instance->message.find("Awesome Puzzle game. Try it! "), std::string::npos);
    ASSERT_TRUE(r().Tap("Replay"));
    r().Wait(1.0f);
    EXPECT_FALSE(CardShown());
    EXPECT_FALSE(Shown(Menu()));
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(r().DumpState()["tray"].size(), 3u);
    EXPECT_TRUE(r().InputAllowed());
}

// The words belong to the menu's own celebration: leaving the menu, for a game or the settings, takes them
// away at once.
TEST_F(EndOfGameTest, TheNewBestWordsLeaveWithTheMenu) {
    for (const char* button : {"Play", "Settings"}) {
        SCOPED_TRACE(button);
        runner.reset();
        Boot();
        r().Wait(0.5f);
        MainMenu_Handler::_instance->isBestScore = true;
        MainMenu_Handler::_instance->EnableScreen(true);
        ASSERT_TRUE(NewBestBanner::_instance->shown());
        ASSERT_TRUE(r().Tap(button));
        r().Step();
        EXPECT_FALSE(NewBestBanner::_instance->shown());
    }
}

}  // namespace
}  // namespace zumlo::gametest
