/*
 * These tests run the game's ad services against a simulated network whose fills and failures are
 * set by a JSON string. Start launches the run and subscribes to the rewarded video result; a test
 * then waits for the timed requests and shows an ad or calls the adapter's handlers directly. The
 * effects are read from the log, the ad screen, the listener volume, the takeover flag, the load
 * counters and the collected outcomes. Start has to come before the runner is used.
 */
#include "ServicesFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/ui/Widget.h"
#include "services/AdScreen.h"

namespace zumlo::testing {
namespace {

// These strings are compared with whole log lines, so the trailing spaces and the rows of dashes
// and signs must stay exactly as they are.
const std::string kLoaded = "HandleAdLoaded event received ";
const std::string kOpened = "HandleAdOpened event received";
const std::string kClosed = "HandleAdClosed event received";
const std::string kRewardedLoaded = "HandleRewardedAdLoaded event received";
const std::string kRewardedOpening =
    "Handle Rewarded Ad Opening event received      --------------------------------     ============ ";
const std::string kRewarded =
    "Handle Rewarded Ad Rewarded event received for ========================================= ";
const std::string kRewardedClosed =
    "Handle Rewarded Ad Closed event received       ++++++++++++++++++++++++++++++++++++++     ============ ";

// The name "banner" selects the strip and any other name the full-screen ad. An object that does
// not exist counts as not shown, and so does one whose parent is inactive.
bool Shown(const char* name) {
    AdScreen* view = AdScreen::Instance();
    GameObject* o = std::string(name) == "banner" ? view->bannerStrip : view->fullScreen;
    return o && o->activeInHierarchy();
}

// The defaulted comparison lets a test compare a whole list of outcomes, which checks their number
// and order at once.
struct Outcome {
    RewardedVideoAdResult result;
    RewardedVideoAdPurpose purpose;
    bool operator==(const Outcome&) const = default;
};

// Consent stored, country lookup refused (GB): the decision comes on the first frames, the banner is asked
// for 2 s later, the interstitial at 3 s and the rewarded video at 5 s.
class Ads : public ::testing::Test {
protected:
    // An empty adNetwork string leaves the network as it is by default, where the requests fill.
    void Start(const std::string& adNetwork = "") {
        run = std::make_unique<ServicesRun>(ServicesRun::Setup{{{"GDPR_Consent", 2}}, "", "", adNetwork});
        token =
            Custom_IDN::RewardedVideoAdComplete.Subscribe([this](RewardedVideoAdResult r, RewardedVideoAdPurpose p) {
                outcomes.push_back({r, p});
            });
    }
    // The event is static and outlives the fixture, so a callback left behind would write to a
    // destroyed outcomes list.
    ~Ads() override { Custom_IDN::RewardedVideoAdComplete.Unsubscribe(token); }

    GameRunner& r() { return run->r(); }
    // Counts requests made for the format, not ads that arrived, so it also shows whether a
    // failure was retried.
    int RewardedLoads() const { return ads::AdNetwork::Get().loadsOf(ads::AdFormat::Rewarded); }
    int InterstitialLoads() const { return ads::AdNetwork::Get().loadsOf(ads::AdFormat::Interstitial); }

    std::unique_ptr<ServicesRun> run;
    std::vector<Outcome> outcomes;
    int token = 0;
};

struct LoadCase {
    const char* name;
    std::string network;
    // The watched log lines in the order they must appear.
    std::vector<std::string> lines;
    bool bannerShown;
    bool videoReady;
};

class AdLoads : public Ads, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AdLoads, EventsComeInTheNetworksOrderAndFailuresAreNotRetried) {
    const LoadCase& c = GetParam();
    Start(c.network);
    // Long enough for the last timed request, at 5 s, to be answered.
    r().Wait(8);
    // Banner and interstitial log the same text on failure, so the failing case expects this line
    // twice in a row.
    const std::string failed = "HandleFailedToReceiveAd event received with message: Network error";
    const std::string rewardedFailed = "HandleRewardedAdFailedToLoad event received with message: Network error";
    const std::vector<std::string> watched{"Show Banner", kLoaded, failed, kRewardedLoaded, rewardedFailed};
    EXPECT_EQ(LogOf(watched), c.lines);
    EXPECT_EQ(Shown("banner"), c.bannerShown);
    // The frame object must exist in both cases, even when no banner has arrived.
    EXPECT_TRUE(Custom_IDN::Instance()->BorderBannerObj);
    EXPECT_EQ(Custom_IDN::isRewardedVideoAvailable(), c.videoReady);

    // Neither the log nor the counters may move during this time: one request per format, whether
    // it filled or failed.
    r().Wait(20);
    EXPECT_EQ(LogOf(watched), c.lines);
    EXPECT_EQ(RewardedLoads(), 1);
    EXPECT_EQ(InterstitialLoads(), 1);
}

// With a fill of 0 the requests fail with the given message. Each case name becomes part of the
// test name, so it must consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    FillAndFailure, AdLoads,
    ::testing::Values(
        LoadCase{"Fill", "", {"Show Banner", kLoaded, kLoaded, kRewardedLoaded}, true, true},
        LoadCase{
            "Failure",
            R"({"banner":{"fill":0,"failMessage":"Network error"},"interstitial":{"fill":0,"failMessage":"Network error"},
                     "rewarded":{"fill":0,"failMessage":"Network error"}})",
            {"Show Banner", "HandleFailedToReceiveAd event received with message: Network error",
             "HandleFailedToReceiveAd event received with message: Network error",
             "HandleRewardedAdFailedToLoad event received with message: Network error"},
            false,
            false}),
    [](const ::testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.name); });

TEST_F(Ads, InterstitialMutesTheGameWhileInFrontAndReloadsASecondAfterItCloses) {
    Start();
    r().Wait(5);
    Custom_IDN::Instance()->remoteAdsCount = 1;
    Custom_IDN::ShowInterstital();
    EXPECT_EQ(CountLog("Show Interstital"), 1);
    r().Step(2);
    EXPECT_EQ(CountLog(kOpened), 1);
    EXPECT_EQ(AudioListener::volume, 0);
    EXPECT_TRUE(Application::takeoverActive());
    EXPECT_TRUE(Shown("full"));

    // The game stands still behind the ad; the close button comes after the ad's five seconds.
    const double gameTime = Time::timeAsDouble;
    // Step counts frames, which go on while game time stands still. Sixty frames are one second,
    // so four of the ad's five seconds remain and there is no close button to tap yet.
    r().Step(60);
    EXPECT_EQ(Time::timeAsDouble, gameTime);
    EXPECT_FALSE(r().Tap("Close"));
    EXPECT_EQ(AdScreen::Instance()->countdownLabel->text, "Close in 4");
    // Together with the earlier 62 frames this makes 312, just past the 300 of five seconds.
    r().Step(250);
    ASSERT_TRUE(r().Tap("Close"));
    r().Step(2);
    EXPECT_EQ(CountLog(kClosed), 1);
    EXPECT_EQ(AudioListener::volume, 1);
    EXPECT_FALSE(Application::takeoverActive());
    EXPECT_FALSE(Shown("full"));

    EXPECT_EQ(InterstitialLoads(), 1);
    // Stops just short of the one-second delay; the 0.2 s that follow carry the clock past it, so
    // the reload is pinned between the two checks.
    r().Wait(0.9f);
    EXPECT_EQ(InterstitialLoads(), 1);
    r().Wait(0.2f);
    EXPECT_EQ(InterstitialLoads(), 2);
}

TEST_F(Ads, RewardedVideoWatchedToTheEndReportsOneSuccessAndLoadsTwice) {
    Start();
    r().Wait(7);
    ASSERT_TRUE(Custom_IDN::isRewardedVideoAvailable());
    Custom_IDN::ShowRewardedVideoAd(RewardedVideoAdPurpose::Gift);
    EXPECT_EQ(CountLog("ShowRewardedVideo Ads"), 1);
    r().Step(2);
    EXPECT_EQ(CountLog(kRewardedOpening), 1);
    EXPECT_EQ(AudioListener::volume, 0);
    EXPECT_TRUE(Application::takeoverActive());

    // Fifteen seconds at 60 frames each, plus five frames to spare.
    r().Step(15 * 60 + 5);
    EXPECT_EQ(LogOf({kRewardedOpening, kRewarded}), (std::vector<std::string>{kRewardedOpening, kRewarded}));
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{RewardedVideoAdResult::Success, RewardedVideoAdPurpose::Gift}}));
    // The sound is back as soon as the reward is earned, while the ad screen is still waiting to
    // be closed.
    EXPECT_EQ(AudioListener::volume, 1);
    EXPECT_EQ(AdScreen::Instance()->countdownLabel->text, "Reward earned");

    ASSERT_TRUE(r().Tap("Close"));
    r().Wait(2);
    EXPECT_EQ(CountLog(kRewardedClosed), 1);
    EXPECT_EQ(outcomes.size(), 1u);
    // The first load plus two more. Closing early, in the next test, adds just one.
    EXPECT_EQ(RewardedLoads(), 3);
    EXPECT_FALSE(Application::takeoverActive());
}

TEST_F(Ads, RewardedVideoClosedEarlyReportsOneFail) {
    Start();
    r().Wait(7);
    Custom_IDN::ShowRewardedVideoAd(RewardedVideoAdPurpose::CountinueGame);
    // One second in, well before the reward at fifteen. Unlike the interstitial, this ad can
    // already be closed, and doing so counts as a Fail.
    r().Step(60);
    ASSERT_TRUE(r().Tap("Close"));
    r().Wait(2);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{RewardedVideoAdResult::Fail, RewardedVideoAdPurpose::CountinueGame}}));
    EXPECT_EQ(CountLog(kRewarded), 0);
    EXPECT_EQ(AudioListener::volume, 1);
    EXPECT_EQ(RewardedLoads(), 2);
}

// The video loads, so it is reported as available, and then fails when shown. Subscribers get
// neither Success nor Fail, so code waiting for an outcome hears nothing in this case.
TEST_F(Ads, RewardedVideoThatFailsToShowReportsNothing) {
    Start(R"({"rewarded":{"showFailMessage":"Internal error"}})");
    r().Wait(7);
    ASSERT_TRUE(Custom_IDN::isRewardedVideoAvailable());
    Custom_IDN::ShowRewardedVideoAd(RewardedVideoAdPurpose::CountinueGame);
    r().Wait(1);
    EXPECT_EQ(CountLog("HandleRewardedAdFailedToShow event received with message: Internal error"), 1);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_FALSE(Application::takeoverActive());
    EXPECT_EQ(AudioListener::volume, 1);
}

// The handlers are called by hand to force this order. The close reports Fail because no reward
// has come yet, and the late reward still reports Success, so a subscriber can receive both for
// one video.
TEST_F(Ads, CloseReportedBeforeTheRewardGivesFailThenSuccess) {
    Start();
    r().Step();
    Custom_AdManager* adapter = Custom_AdManager::Instance();
    // Normally given through ShowRewardedVideoAd, which is bypassed here; the outcomes must carry
    // this purpose.
    Custom_IDN::Instance()->rewardVideoPurpose = RewardedVideoAdPurpose::Coins;
    adapter->HandleRewardedAdOpening();
    adapter->HandleRewardedAdClosed();
    adapter->HandleUserEarnedReward();
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{RewardedVideoAdResult::Fail, RewardedVideoAdPurpose::Coins},
                                              {RewardedVideoAdResult::Success, RewardedVideoAdPurpose::Coins}}));
}

TEST_F(Ads, NoRewardedVideoWhenAdsAreOffOrTheInternetIsDown) {
    Start();
    r().Wait(7);
    ASSERT_TRUE(Custom_IDN::isRewardedVideoAvailable());
    Application::internetReachable = false;
    Custom_IDN::ShowRewardedVideoAd(RewardedVideoAdPurpose::CountinueGame);
    r().Step(2);
    // The flag is static and shared with later tests, so it is put back right after the attempt.
    Application::internetReachable = true;
    EXPECT_EQ(CountLog("ShowRewardedVideo Ads"), 0);
    EXPECT_FALSE(Application::takeoverActive());
    // Still answered from what the adapter holds.
    EXPECT_TRUE(Custom_IDN::isRewardedVideoAvailable());

    // Unlike a lost connection, switching ads off also makes the availability query answer false,
    // although a video is still loaded.
    Custom_IDN::Instance()->isRemoteAds = false;
    EXPECT_FALSE(Custom_IDN::isRewardedVideoAvailable());
    Custom_IDN::ShowRewardedVideoAd(RewardedVideoAdPurpose::CountinueGame);
    r().Step(2);
    EXPECT_FALSE(Application::takeoverActive());
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(Ads, TappedBannerOpensLeavesAndCloses) {
    Start();
    r().Wait(3);
    ASSERT_TRUE(Shown("banner"));
    ASSERT_TRUE(r().Tap("AdBanner"));
    r().Step(2);
    // A tap must give all three events in this order, each once.
    EXPECT_EQ(LogOf({kOpened, "HandleAdLeavingApplication event received", kClosed}),
              (std::vector<std::string>{kOpened, "HandleAdLeavingApplication event received", kClosed}));
    EXPECT_EQ(AudioListener::volume, 1);  // a banner never mutes
}

TEST_F(Ads, ASecondInterstitialRequestReplacesTheFirst) {
    Start();
    r().Wait(3.5f);  // the first request is under way
    Custom_AdManager* adapter = Custom_AdManager::Instance();
    // Holding on to the first ad keeps its address from being reused, so the inequality below
    // really means a new object.
    auto first = adapter->interstitial;
    ASSERT_TRUE(first);
    adapter->RequestInterstital();
    EXPECT_NE(adapter->interstitial, first);
    // Gives up the test's own hold on the first ad. Its pending load must not be reported any
    // more, or the count below would be 3.
    first.reset();
    r().Wait(2);
    EXPECT_EQ(CountLog(kLoaded), 2);  // the banner's and the second interstitial's
    EXPECT_TRUE(adapter->interstitial->IsLoaded());
}

}  // namespace
}  // namespace zumlo::testing
