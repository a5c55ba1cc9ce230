/*
 * Plays a game to its end in the headless runner and checks what comes between that end and the
 * result card: whether the continue offer opens, how its bar counts down, and whether a reward,
 * the close button or the empty bar settles it. Each test builds its run first, because the
 * helpers read live scene objects and singletons. It then ends the game, steps simulated time and
 * compares timestamps. An offer may settle in two ways, and each has its own helper:
 * ExpectContinued wants no level end counted, ExpectOneLevelEnd wants one that never becomes two.
 */
#include <memory>

#include "SceneRun.h"
#include "game/GameOver_Confirm_Handler.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "platform/storage/PrefKeys.h"

namespace zumlo::testing {
namespace {

class ContinueOfferTest : public ::testing::Test {
protected:
    void Make(std::map<std::string, int> prefs = {{PrefKeys::GDPR_Consent.name, PrefKeys::ConsentAccepted}},
              std::string adNetwork = "") {
        run = std::make_unique<SceneRun>(SceneRun::Setup{std::move(prefs), std::move(adNetwork), ""});
    }
    GameRunner& r() { return run->r(); }
    GameObject* Panel() { return r().ctx().Named("GameOverConfirm"); }
    GameObject* Card() { return r().ctx().Named("GameOverScreen"); }
    GameOver_Confirm_Handler* Offer() { return GameOver_Confirm_Handler::_instance; }
    float Bar() { return Offer()->_barSprite->fillAmount(); }
    // A continued end leaves this at 0; only an end that leads to the result card adds to it.
    int LevelEnds() { return Custom_IDN::Instance()->levelClearCount; }
    // The end of the level was reported exactly once, and stays so.
    void ExpectOneLevelEnd() {
        // The second look, two seconds later, catches an end reported twice, for example by the
        // bar and then by a slide that was still moving.
        EXPECT_EQ(LevelEnds(), 1);
        r().Wait(2);
        EXPECT_EQ(LevelEnds(), 1);
    }
    // Ready to end a game with a rewarded video loaded.
    void PlayWithVideo() {
        Make();
        ASSERT_TRUE(run->Play());
        ASSERT_TRUE(run->StepUntil([&] { return run->VideoReady(); }));
    }
    int BoardTiles() { return static_cast<int>(r().DumpState()["board"].size()); }
    // The game goes on: empty board, a fresh tray, the score kept, no result card and no level end.
    void ExpectContinued(int score) {
        r().Wait(1);
        EXPECT_EQ(BoardTiles(), 0);
        EXPECT_EQ(TrayShapes(), 3);
        EXPECT_EQ(GameManager::_instance->score, score);
        EXPECT_FALSE(Shown(Card()));
        EXPECT_EQ(LevelEnds(), 0);
        EXPECT_TRUE(r().InputAllowed());
    }
    // A used slot is null, so the count is 3 after a deal and 2 after one drag.
    int TrayShapes() {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += r().TrayShape(i) != nullptr;
        return n;
    }

    std::unique_ptr<SceneRun> run;
};

TEST_F(ContinueOfferTest, WithoutAVideoThereIsNoPanelAndTheGameEndsOnce1_25sAfterTheEnd) {
    // Ads off by the ad network never filling: no video is ever ready.
    Make({{PrefKeys::GDPR_Consent.name, PrefKeys::ConsentAccepted}}, R"({"rewarded": {"fill": 0}})");
    ASSERT_TRUE(run->Play());
    // Long enough that a video still missing afterwards means the network did not fill, not that a
    // load is still under way.
    r().Wait(8);
    ASSERT_FALSE(run->VideoReady());
    run->EndGame();
    const double end = Time::timeAsDouble;
    bool panelSeen = false;
    ASSERT_TRUE(r().WaitUntil(
        [&] {
            // Latched on each check, so a panel that shows for a moment and hides again before the
            // card opens still counts as seen.
            panelSeen = panelSeen || Shown(Panel());
            return Shown(Card());
        },
        3));
    EXPECT_NEAR(Time::timeAsDouble - end, 1.25, 0.05);
    EXPECT_FALSE(panelSeen);
    ExpectOneLevelEnd();
}

TEST_F(ContinueOfferTest, UntouchedTheBarFallsFromHalfASecondAndItsEndOpensTheResultCardAtOnce) {
    PlayWithVideo();
    run->EndGame();
    r().Wait(0.25f);
    ASSERT_TRUE(Shown(Panel()));
    const double opened = Time::timeAsDouble;
    EXPECT_EQ(Bar(), 1.0f);
    // At 0.45 s the bar must still be full, and 0.2 s later, at 0.65 s, it must have started to
    // fall: the two samples enclose the half second before the countdown starts.
    r().Wait(0.45f);
    EXPECT_EQ(Bar(), 1.0f);  // not armed yet
    r().Wait(0.2f);
    EXPECT_LT(Bar(), 1.0f);
    EXPECT_EQ(Panel()->transform.localPosition, GameOver_Confirm_Handler::ShownPosition);  // slid in

    ASSERT_TRUE(r().WaitUntil([&] { return !Shown(Panel()); }, 5));
    // Half a second of rest, then a full bar falling by 0.37 a second: 0.5 + 2.70 = about 3.2 s.
    EXPECT_NEAR(Time::timeAsDouble - opened, 0.5 + 1 / 0.37, 0.1);
    r().Step(2);  // the final end runs on the next frame
    EXPECT_TRUE(Shown(Card()));
    ExpectOneLevelEnd();
}

TEST_F(ContinueOfferTest, AWatchedVideoEmptiesTheBoardDealsAFreshTrayKeepsTheScoreAndOffersAgainLater) {
    PlayWithVideo();
    ASSERT_TRUE(r().Drag(0, 0, 0));
    // Score, board and tray must all differ from those of a fresh game here, or the checks after
    // the continue would pass without anything having been kept, emptied or dealt.
    const int score = GameManager::_instance->score;
    ASSERT_GT(score, 0);
    ASSERT_GT(BoardTiles(), 0);
    ASSERT_EQ(TrayShapes(), 2);

    run->EndGame();
    r().Wait(0.8f);
    ASSERT_TRUE(Shown(Panel()));
    // The facade reports the completed video.
    Custom_IDN::RewardedVideoAdComplete.Raise(RewardedVideoAdResult::Success, RewardedVideoAdPurpose::CountinueGame);
    // Checked without a step in between: the panel closes inside the Raise call itself.
    EXPECT_FALSE(Shown(Panel()));
    ExpectContinued(score);

    // The next end offers again once another video is ready.
    ASSERT_TRUE(run->StepUntil([&] { return run->VideoReady(); }));
    run->EndGame();
    r().Wait(0.3f);
    EXPECT_TRUE(Shown(Panel()));
    EXPECT_EQ(Bar(), 1.0f);
    ASSERT_TRUE(r().WaitUntil([&] { return Shown(Card()); }, 5));
    // One, although the game ended twice: the end that was continued was not reported.
    EXPECT_EQ(LevelEnds(), 1);
}

TEST_F(ContinueOfferTest, TheContinueButtonPlaysTheVideoWhileTheGamePausesAndItsRewardContinues) {
    Make({{PrefKeys::GDPR_Consent.name, PrefKeys::ConsentAccepted}}, R"({"rewarded": {"length": 2}})");
    ASSERT_TRUE(run->Play());
    ASSERT_TRUE(run->StepUntil([&] { return run->VideoReady(); }));
    ASSERT_TRUE(r().Drag(0, 0, 0));
    const int score = GameManager::_instance->score;
    run->EndGame();
    // Lets the bar fall part of the way first, so that it is neither full nor empty when the video
    // starts.
    r().Wait(1.5f);
    ASSERT_TRUE(r().Tap("Continue"));
    const float bar = Bar();
    ASSERT_TRUE(run->WatchVideo());
    // The margin of 0.05 is about 0.14 s of countdown at 0.37 a second, room for a few frames
    // around the video but not for the video itself.
    EXPECT_GE(Bar(), bar - 0.05f);  // the countdown stood still behind the video
    ASSERT_TRUE(run->StepUntil([&] { return !Shown(Panel()); }));
    ExpectContinued(score);
}

TEST_F(ContinueOfferTest, OnlyAnOpenOfferContinuesAndOnlyForTheContinuePurpose) {
    PlayWithVideo();
    ASSERT_TRUE(r().Drag(0, 0, 0));
    const int tiles = BoardTiles();
    // With tiles on the board, a reward wrongly accepted would show as an emptied board.
    ASSERT_GT(tiles, 0);
    auto complete = [](RewardedVideoAdResult result, RewardedVideoAdPurpose purpose) {
        Custom_IDN::RewardedVideoAdComplete.Raise(result, purpose);
    };
    complete(RewardedVideoAdResult::Success, RewardedVideoAdPurpose::CountinueGame);  // no offer open
    EXPECT_EQ(BoardTiles(), tiles);

    run->EndGame();
    r().Wait(0.8f);
    ASSERT_TRUE(Shown(Panel()));
    complete(RewardedVideoAdResult::Fail, RewardedVideoAdPurpose::CountinueGame);
    complete(RewardedVideoAdResult::Success, RewardedVideoAdPurpose::Theme);
    EXPECT_TRUE(Shown(Panel()));
    EXPECT_EQ(BoardTiles(), tiles);

    // After the bar ran out a late reward changes nothing.
    ASSERT_TRUE(r().WaitUntil([&] { return Shown(Card()); }, 5));
    complete(RewardedVideoAdResult::Success, RewardedVideoAdPurpose::CountinueGame);
    EXPECT_EQ(BoardTiles(), tiles);
    EXPECT_TRUE(Shown(Card()));
    EXPECT_EQ(LevelEnds(), 1);
}

TEST_F(ContinueOfferTest, AFailedVideoLeavesTheCountdownRunning) {
    // The video loads, so the offer opens, and fails only when it is shown.
    Make({{PrefKeys::GDPR_Consent.name, PrefKeys::ConsentAccepted}}, R"({"rewarded": {"showFailMessage": "Broken"}})");
    ASSERT_TRUE(run->Play());
    ASSERT_TRUE(run->StepUntil([&] { return run->VideoReady(); }));
    run->EndGame();
    r().Wait(1.0f);
    const float before = Bar();
    ASSERT_TRUE(r().Tap("Continue"));
    r().Wait(0.3f);
    // In 0.3 s the bar loses about 0.11, so a countdown halted by the failed video would be
    // noticed.
    EXPECT_LT(Bar(), before);
    EXPECT_TRUE(Shown(Panel()));
    ASSERT_TRUE(r().WaitUntil([&] { return Shown(Card()); }, 5));
    EXPECT_EQ(LevelEnds(), 1);
}

TEST_F(ContinueOfferTest, CloseSlidesThePanelDownAndEndsHalfASecondLaterOnlyOnce) {
    PlayWithVideo();
    run->EndGame();
    r().Wait(1.0f);
    // Nearly empty, so that the bar runs out during the slide-out.
    Offer()->_barSprite->setFillAmount(0.05f);
    // A fill of 0.05 lasts about 0.05 / 0.37 = 0.14 s, well inside the half-second slide, so two
    // ends compete for the same game.
    ASSERT_TRUE(r().Tap("Close"));
    const double pressed = Time::timeAsDouble;
    ASSERT_TRUE(r().WaitUntil([&] { return Shown(Card()); }, 3));
    // The bar ran out first and ended the game; the slide's own end changes nothing.
    EXPECT_LT(Time::timeAsDouble - pressed, 0.5);
    ExpectOneLevelEnd();
}

TEST_F(ContinueOfferTest, CloseWithTimeLeftSlidesOutAndTheResultCardOpensAfterTheSlide) {
    PlayWithVideo();
    run->EndGame();
    // One second in, most of the bar is left, over two seconds' worth, so here the slide finishes
    // first.
    r().Wait(1.0f);
    ASSERT_TRUE(r().Tap("Close"));
    const double pressed = Time::timeAsDouble;
    r().Wait(0.45f);
    EXPECT_TRUE(Shown(Panel()));
    // The panel is already at its lower position but still shown; it is hidden, and the game
    // ended, only at the half second.
    EXPECT_EQ(Panel()->transform.localPosition, GameOver_Confirm_Handler::BelowPosition);
    ASSERT_TRUE(r().WaitUntil([&] { return Shown(Card()); }, 3));
    EXPECT_NEAR(Time::timeAsDouble - pressed, 0.5, 0.05);
    EXPECT_FALSE(Shown(Panel()));
    ExpectOneLevelEnd();
}

}  // namespace
}  // namespace zumlo::testing
