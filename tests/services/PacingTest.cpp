/*
 * Checks when a finished game opens an interstitial, and how remote settings reach the facade. The
 * pacing tests replace Custom_IDN::LocalNow, so local time moves only when a test sets it, while
 * Wait advances the run and lets ads load. Each case plays a list of finished games through
 * LevelClear and detects an opening by a new log line. The remaining tests read the facade's
 * remote fields before and after the completion.
 */
#include "ServicesFixture.h"

#include "platform/device/Application.h"
#include "services/AdScreen.h"

namespace zumlo::testing {
namespace {

using Clock = std::chrono::system_clock;

// One finished game: `at` seconds of local time after start-up, and whether an interstitial opens.
struct Finish {
    int at;
    bool shows;
};

struct PacingCase {
    const char* name;
    std::string remote;  // remote_settings.json ("" = no file: a completion without keys)
    std::vector<Finish> games;
    std::vector<std::string> extraLog;
};

class InterstitialPacing : public ::testing::TestWithParam<PacingCase> {
protected:
    InterstitialPacing() {
        // Installed in the constructor so that it is in place before the test body starts its run.
        // It reads the member through this, so assigning now moves the facade's clock.
        Custom_IDN::LocalNow = [this] { return now; };
    }
    ~InterstitialPacing() override {
        // LocalNow outlives the fixture; without this it would go on reading a destroyed object.
        Custom_IDN::LocalNow = [] { return Clock::now(); };
    }
    // A fixed moment makes every run alike. It is declared before now, which is initialised from
    // it.
    Clock::time_point start = Clock::time_point(std::chrono::hours(24 * 365 * 50));
    Clock::time_point now = start;
};

TEST_P(InterstitialPacing, ByCountOrByTimeAsRemoteSettingsSay) {
    const PacingCase& c = GetParam();
    // Interstitials may be closed at once, so each game can be followed by the next.
    ServicesRun run({{{"GDPR_Consent", 2}}, "", c.remote, R"({"interstitial":{"length":0}})"});
    GameRunner& r = run.r();
    r.Wait(5);

    int n = 0;
    for (const Finish& g : c.games) {
        ++n;
        now = start + std::chrono::seconds(g.at);
        // The log keeps growing through the run, so an opening shows as a higher count than before
        // this game.
        const int before = CountLog("HandleAdOpened event received");
        Custom_IDN::LevelClear(ProgressionState::Complete, "Infinite");
        r.Step(2);
        const bool shown = CountLog("HandleAdOpened event received") > before;
        EXPECT_EQ(shown, g.shows) << "game " << n << " at " << g.at << " s";
        if (shown) {
            // An ad left open would stand in the way of the next game, so failing to close it ends
            // the test.
            ASSERT_TRUE(r.Tap("Close"));
            r.Step();
        }
        r.Wait(2.5f);  // the next interstitial has loaded
    }
    for (const std::string& line : c.extraLog) EXPECT_EQ(CountLog(line), 1) << line;
}

// All games finish at second 0, so time plays no part; with the default count of 3, games 3 and 6
// show an ad.
const std::vector<Finish> kSeven{{0, false}, {0, false}, {0, true}, {0, false}, {0, false}, {0, true}, {0, false}};

// With a 30-second interval, 10 is too early and 31 shows. Time then counts from 31: 40 and 60 are
// 9 and 29 seconds later, while 61 is exactly 30 and shows, so the limit is inclusive. A count of
// 0 turns counting off, and a time of -1 turns timing off.
INSTANTIATE_TEST_SUITE_P(
    RemoteSettings, InterstitialPacing,
    ::testing::Values(
        PacingCase{"NoKeysEveryThirdGame", "", kSeven, {}},
        PacingCase{"CountOneEveryGame", R"({"AdsIntervalCount":1})", {{0, true}, {0, true}, {0, true}}, {}},
        PacingCase{"CountZeroTimeOffNever",
                   R"({"AdsIntervalCount":0,"AdsIntervalTime":-1})",
                   {{0, false}, {100, false}, {1000, false}},
                   {}},
        PacingCase{"EveryThirtySeconds",
                   R"({"AdsIntervalCount":0,"AdsIntervalTime":30})",
                   {{10, false}, {31, true}, {40, false}, {60, false}, {61, true}},
                   {}},
        PacingCase{"AdsOff", R"({"IsAds":false})", {{0, false}, {0, false}, {0, false}}, {}},
        PacingCase{"BadCountKeepsTheDefault",
                   R"({"AdsIntervalCount":"three","AdsIntervalTime":2.5})",
                   kSeven,
                   {"Remote setting \"AdsIntervalCount\" is not a whole number in range (\"three\"); using 3",
                    "Remote setting \"AdsIntervalTime\" is not a whole number in range (2.5); using -1"}},
        PacingCase{"DamagedFileKeepsTheDefaults", "{IsAds: no", kSeven, {}}),
    [](const ::testing::TestParamInfo<PacingCase>& i) { return std::string(i.param.name); });

TEST(RemoteSettings, ValuesArriveWithTheCompletion) {
    ServicesRun run({{{"GDPR_Consent", 2}}, "", R"({"IsAds":true,"IsBanner":false,"AdsIntervalCount":5,
                     "AdsIntervalTime":45,"RateFrequency":2})"});
    Custom_IDN* facade = Custom_IDN::Instance();
    // The values the facade starts with, until the service reports.
    EXPECT_EQ(facade->remoteAdsTime.count(), 59);
    run.r().Step(2);
    EXPECT_EQ(CountLog(" ======================== Remote updated  =======  "), 1);
    EXPECT_TRUE(facade->isRemoteAds);
    EXPECT_FALSE(facade->isRemoteBanner);
    EXPECT_EQ(facade->remoteAdsCount, 5);
    EXPECT_EQ(facade->remoteAdsTime.count(), 45);
    EXPECT_EQ(facade->RateFrequency, 2);

    // Banner off: no banner, no border; the other formats go on.
    run.r().Wait(8);
    EXPECT_EQ(CountLog("Show Banner"), 0);
    EXPECT_FALSE(facade->BorderBannerObj);
    EXPECT_TRUE(Custom_IDN::isRewardedVideoAvailable());
}

// Even an empty completion changes the facade: the time goes from its starting 59 to -1, while the
// count stays at 3.
TEST(RemoteSettings, CompletionWithoutKeysTurnsTimePacingOff) {
    ServicesRun run({{{"GDPR_Consent", 2}}});
    run.r().Step(2);
    EXPECT_EQ(CountLog(" ======================== Remote updated  =======  "), 1);
    EXPECT_EQ(Custom_IDN::Instance()->remoteAdsTime.count(), -1);
    EXPECT_EQ(Custom_IDN::Instance()->remoteAdsCount, 3);
}

TEST(RemoteSettings, UnreachableWithoutInternet) {
    ServicesRun run({{{"GDPR_Consent", 2}}});
    run.r().Wait(5);
    Application::internetReachable = false;
    // With a count of 1 each call would be due, so only the missing connection can hold these two
    // back.
    Custom_IDN::Instance()->remoteAdsCount = 1;
    Custom_IDN::ShowInterstital();
    Custom_IDN::ShowInterstital();
    // The flag is static and shared with other tests, so it is restored before the checks.
    Application::internetReachable = true;
    run.r().Step(2);
    EXPECT_EQ(CountLog("Show Interstital"), 0);
    EXPECT_EQ(Custom_IDN::Instance()->adsCount, 0);  // calls that fail the first test are not counted
}

}  // namespace
}  // namespace zumlo::testing
