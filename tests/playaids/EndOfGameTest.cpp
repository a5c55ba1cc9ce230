// The end of a game says why it stopped, what continuing costs, and celebrates a new best in words.
#include <gtest/gtest.h>

#include <chrono>

#include "support/GameSupport.h"
#include "support/SceneFixture.h"
#include "platform/device/Application.h"
#include "platform/ui/Button.h"
#include "presentation/NewBestBanner.h"
#include "services/Custom_IDN.h"

namespace zumlo::gametest {
namespace {

bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

class EndOfGameTest : public SceneFixture {
protected:
    // The ad network loads in real time, not on the game clock.
    bool VideoReady() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Custom_IDN::isRewardedVideoAvailable()) {
            if (std::chrono::steady_clock::now() > until) return false;
            r().Step();
        }
        return true;
    }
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

TEST_F(EndOfGameTest, ANewBestIsCelebratedInWordsForTheCelebrationsTimeAndOnlyThen) {
    RunnerOptions options = support::Shortcuts();
    options.prefs = {{"BestScore", 20}};
    Boot(options);
    Play();
    LastMove(50);
    ASSERT_TRUE(r().WaitUntil([&] { return Shown(Menu()); }, 5));
    ASSERT_NE(NewBestBanner::_instance, nullptr);
    EXPECT_TRUE(NewBestBanner::_instance->shown());
    EXPECT_EQ(NewBestBanner::_instance->_label->text, "New best!");
    r().Wait(2.5f);
    EXPECT_TRUE(NewBestBanner::_instance->shown()) << "as long as the confetti";
    r().Wait(1.0f);
    EXPECT_FALSE(NewBestBanner::_instance->shown());

    // The next game ends below the best: no words.
    ASSERT_TRUE(r().Tap("Play"));
    r().Wait(0.6f);
    LastMove(5);
    ASSERT_TRUE(r().WaitUntil([&] { return Shown(Menu()); }, 5));
    r().Step();
    EXPECT_FALSE(NewBestBanner::_instance->shown());
}

// The words belong to the menu: leaving it, for a game or the settings, takes them away at once.
TEST_F(EndOfGameTest, TheNewBestWordsLeaveWithTheMenu) {
    for (const char* button : {"Play", "Settings"}) {
        SCOPED_TRACE(button);
        runner.reset();
        RunnerOptions options = support::Shortcuts();
        options.prefs = {{"BestScore", 20}};
        Boot(options);
        Play();
        LastMove(50);
        ASSERT_TRUE(r().WaitUntil([&] { return Shown(Menu()); }, 5));
        ASSERT_TRUE(NewBestBanner::_instance->shown());
        ASSERT_TRUE(r().Tap(button));
        r().Step();
        EXPECT_FALSE(NewBestBanner::_instance->shown());
    }
}

}  // namespace
}  // namespace zumlo::gametest
