/*
 * Calls the static Custom_IDN functions in a whole headless game and checks what comes out behind
 * them: analytics files, the rating flag, vibrations, the frame-rate event and the banner. Those
 * tests build a ServicesRun, let frames pass, make their calls and then read the files, counters
 * or log. The settings tests need no game: they load JSON files or text and compare the values and
 * log lines with the defaults. The log is shared static state, so these clear it before the load
 * whose lines they compare.
 */
#include "ServicesFixture.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/storage/Files.h"
#include "platform/storage/PrefKeys.h"
#include "services/AdScreen.h"

namespace zumlo::testing {
namespace {

// The names of the events one analytics file holds, as "name:status".
std::vector<std::string> Events(const std::string& file) {
    // A missing file gives an empty list, because the read loop does not run. An event without a
    // status keeps its colon, as in "Tapped:".
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions switched off, a line that does not parse comes back as a discarded
        // value. That is tested first below, since value() throws on anything but an object.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("kind", "") == "init" || j.value("kind", "") == "activate") continue;
        out.push_back(j.value("name", "") + ":" + j.value("status", ""));
    }
    return out;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(AnalyticsGate, ProgressionGoesOutOnlyWhileConsentIsGiven) {
    ServicesRun run({});  // no stored answer; the lookup fails, GB is listed: the popup waits
    GameRunner& r = run.r();
    ASSERT_TRUE(run.LookupDone());
    // These calls come before any answer. "Early" is looked for again after the acceptance, to
    // show that such events are dropped and not held back for later.
    Custom_IDN::LevelStart(ProgressionState::Start, "Infinite");
    Custom_IDN::SendCustomEvent("Early");
    r.Wait(2);
    EXPECT_TRUE(Events(AnalyticsLog::AppEventsFile()).empty());
    EXPECT_TRUE(Events(AnalyticsLog::ProgressionFile()).empty());

    ASSERT_TRUE(r.Tap("Accept"));
    r.Wait(2);
    Custom_IDN::LevelStart(ProgressionState::Start, "Infinite");
    Custom_IDN::SendCustomEvent("Tapped");
    r.Step();
    // One call reaches the two files in different forms: the level start is "Infinite_Start:"
    // without a status in the first and "Infinite:start" in the second.
    const auto app = Events(AnalyticsLog::AppEventsFile());
    const auto progression = Events(AnalyticsLog::ProgressionFile());
    EXPECT_TRUE(Contains(app, "Infinite_Start:")) << ::testing::PrintToString(app);
    EXPECT_TRUE(Contains(app, "Tapped:"));
    EXPECT_FALSE(Contains(app, "Early:"));
    EXPECT_TRUE(Contains(progression, "Infinite:start")) << ::testing::PrintToString(progression);
    EXPECT_TRUE(Contains(progression, "Tapped:"));

    Custom_IDN::ShowGDPRMenu();
    r.Step();
    ASSERT_TRUE(r.Tap("Reject"));
    r.Wait(1);
    // A completion is sent here because the start event is already in both files from the accepted
    // phase, so its absence could not be checked.
    Custom_IDN::LevelClear(ProgressionState::Complete, "Infinite");
    r.Step();
    EXPECT_FALSE(Contains(Events(AnalyticsLog::AppEventsFile()), "Infinite_Complete:"));
    EXPECT_FALSE(Contains(Events(AnalyticsLog::ProgressionFile()), "Infinite:complete"));
}

TEST(RatingPrompt, OfferedAtTheFourthFinishedGameOfARun) {
    ServicesRun run({{{"GDPR_Consent", 2}}});
    run.r().Step(2);
    // Eight games go past a second multiple of four, so an offer repeated every fourth game would
    // show at game 8.
    for (int game = 1; game <= 8; ++game) {
        Custom_IDN::LevelClear(ProgressionState::Complete, "Infinite");
        EXPECT_EQ(PrefKeys::GetReviewPopupOpen(), game == 4 ? 1 : 0) << "game " << game;
        if (game == 4) PrefKeys::SetReviewPopupOpen(0);  // so that a second offer would show
    }
    // The counter has gone on to 8, so the missing second offer is not due to games no longer
    // being counted.
    EXPECT_EQ(Custom_IDN::Instance()->levelClearCount, 8);
    EXPECT_EQ(PrefKeys::GetReviewPopupOpen(), 0);
}

TEST(RatingPrompt, NoOfferWhenTheRemoteFrequencyIsZero) {
    // The empty second value leaves the lookup without a server; the third becomes the remote
    // settings file, laid down before the game starts.
    ServicesRun run({{{"GDPR_Consent", 2}}, "", R"({"RateFrequency":0})"});
    run.r().Step(2);
    // Six games pass the fourth, where the previous test gets its offer.
    for (int game = 1; game <= 6; ++game) Custom_IDN::LevelClear(ProgressionState::Complete, "Infinite");
    EXPECT_EQ(PrefKeys::GetReviewPopupOpen(), 0);
}

struct HapticCase {
    int type;
    int amplitude;  // 0 = none
};

class HapticRouting : public ::testing::TestWithParam<HapticCase> {};

TEST_P(HapticRouting, EachTriggerReachesItsVibration) {
    ServicesRun run({{{"GDPR_Consent", 2}}});
    run.r().Step(2);
    // Vibrations made during start-up are counted first, so that the slice below holds just those
    // from the trigger under test.
    const size_t before = run.r().backend().vibrations().size();
    // The table holds plain numbers and casts them here, which lets it include a value such as -1.
    Custom_IDN::TriggerHaptic(static_cast<TriggerType>(GetParam().type));
    const std::vector<HeadlessBackend::Vibration> v(run.r().backend().vibrations().begin() + before,
                                                    run.r().backend().vibrations().end());
    if (GetParam().amplitude == 0) {
        EXPECT_TRUE(v.empty());
    } else {
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].ms, 30);
        EXPECT_EQ(v[0].amplitude, GetParam().amplitude);
    }
}

// Types 0, 1 and 2 rise in steps of 50, from 50 to 150, while 3 and -1 must stay silent.
INSTANTIATE_TEST_SUITE_P(Types, HapticRouting,
                         ::testing::Values(HapticCase{0, 50}, HapticCase{1, 100}, HapticCase{2, 150}, HapticCase{3, 0},
                                           HapticCase{-1, 0}));

TEST(FrameRateProbe, StartUpProbeIsLoggedAndRaised) {
    std::vector<float> seen;
    // Subscribed before the game is built, so that a probe during start-up is not missed. The
    // event is static and the handler refers to a local vector, so the token must be given back
    // before the test ends.
    const int token = Custom_IDN::FPSCheckComplete.Subscribe([&](float fps) { seen.push_back(fps); });
    ServicesRun run({{{"GDPR_Consent", 2}}});
    // With the built-in delay of 1 second and check time of 2, the probe ends after 3 seconds,
    // which leaves half a second to spare.
    run.r().Wait(3.5f);
    Custom_IDN::FPSCheckComplete.Unsubscribe(token);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 60, 0.01);
    EXPECT_TRUE(LogStartsWith("FPS ============ "));
    // The handler is gone by now, so this call checks the log text alone: 59.5 is written without
    // trailing zeros.
    Custom_IDN::FPSCheckCompleted(59.5f);
    EXPECT_EQ(CountLog("FPS ============ 59.5"), 1);
}

TEST(Banner, OnePerRunThoughConsentIsAppliedTwice) {
    // A stored acceptance outside the listed countries is applied twice at start-up.
    LocalServer server({200, R"({"countryCode":"US"})"});
    ServicesRun run({{{"GDPR_Consent", 2}}, server.url()});
    ASSERT_TRUE(run.LookupDone());
    run.r().Wait(4);
    // Both passes show up as an initialisation and a "Show Banner" line, yet they must share a
    // single banner load.
    EXPECT_EQ(ads::AdNetwork::Get().initializations(), 2);
    EXPECT_EQ(CountLog("Show Banner"), 2);
    EXPECT_EQ(ads::AdNetwork::Get().loadsOf(ads::AdFormat::Banner), 1);
    EXPECT_TRUE(AdScreen::Instance()->bannerStrip->activeInHierarchy());
    GameObject* border = Custom_IDN::Instance()->BorderBannerObj.get();
    ASSERT_TRUE(border);
    // Along the bottom edge of the 540x960 screen, with the strip.
    EXPECT_NEAR(border->transform.localPosition.y, -415, 0.5f);
    // Compared exactly, without the tolerance used above, so the border must sit at the very
    // height of the strip.
    EXPECT_EQ(border->transform.localPosition.y, AdScreen::Instance()->bannerStrip->transform.localPosition.y);

    Custom_IDN::DestroyBanner();
    run.r().Step(2);
    // The handle tests as empty once its object is gone, whereas the strip is merely hidden and
    // can still be asked for its state.
    EXPECT_FALSE(Custom_IDN::Instance()->BorderBannerObj);
    EXPECT_FALSE(AdScreen::Instance()->bannerStrip->activeInHierarchy());
    EXPECT_FALSE(Custom_AdManager::Instance()->interstitial->IsLoaded());
}

// One settings file and what loading it must give. The log lines are the complete expected log,
// with the folder written as "<dir>".
struct SettingsCase {
    const char* name;
    std::optional<std::string> file;  // nullopt = no file
    std::vector<std::string> logLines;
    std::string privacy;
    float fpsDelay;
    std::string bannerId;
};

class SettingsAsset : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsAsset, MissingOrDamagedGivesTheDefaults) {
    const SettingsCase& c = GetParam();
    const std::string dir = MakeTempDir();
    if (c.file) WriteFile(dir + "/TobrekSettings.json", *c.file);
    Log::Clear();
    auto s = TobrekSettings::Load(dir);
    ASSERT_TRUE(s);
    std::vector<std::string> lines;
    for (std::string l : Log::Lines()) {
        // The temporary folder differs between runs, so its path is replaced by a fixed mark
        // before the lines are compared with the table.
        if (auto at = l.find(dir); at != std::string::npos) l.replace(at, dir.size(), "<dir>");
        lines.push_back(l);
    }
    EXPECT_EQ(lines, c.logLines);
    EXPECT_EQ(s->PrivacyPolicyURL, c.privacy);
    EXPECT_EQ(s->FPSCheckDelay, c.fpsDelay);
    EXPECT_EQ(s->androidAdId.BannerID, c.bannerId);
    // No case sets this member, so it also shows that a value absent from a readable file keeps
    // its default.
    EXPECT_EQ(s->FPSCheckTime, 2.0f);
    std::filesystem::remove_all(dir);
}

// Taken from a default-built object, so the table follows the built-in address if that changes.
const std::string kPolicy = TobrekSettings{}.PrivacyPolicyURL;
// "Oversized" is valid JSON padded with spaces, so only its size can reject it. "WrongTypes" shows
// that a bad member costs just itself: two values fall back while the banner id "b2" is still
// read.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsAsset,
    ::testing::Values(
        SettingsCase{
            "Good",
            R"({"PrivacyPolicyURL":"https://example.org/p","FPSCheckDelay":0.5,"androidAdId":{"BannerID":"b1"}})",
            {},
            "https://example.org/p",
            0.5f,
            "b1"},
        SettingsCase{"Missing",
                     std::nullopt,
                     {"TobrekSettings asset <dir>/TobrekSettings.json not found; using the built-in settings"},
                     kPolicy,
                     1.0f,
                     ""},
        SettingsCase{"Damaged",
                     R"({"PrivacyPolicyURL": "https://exa)",
                     {"TobrekSettings asset <dir>/TobrekSettings.json is damaged (not a JSON object); using the "
                      "built-in settings"},
                     kPolicy,
                     1.0f,
                     ""},
        SettingsCase{"Oversized",
                     R"({"PrivacyPolicyURL":"https://example.org/p")" + std::string(Files::kMaxDataFileBytes, ' ') + "}",
                     {"TobrekSettings asset <dir>/TobrekSettings.json is damaged (it is larger than 1048576 bytes); "
                      "using the built-in settings"},
                     kPolicy,
                     1.0f,
                     ""},
        SettingsCase{"WrongTypes",
                     R"({"PrivacyPolicyURL":7,"FPSCheckDelay":"soon","androidAdId":{"BannerID":"b2"}})",
                     {"TobrekSettings asset <dir>/TobrekSettings.json: \"PrivacyPolicyURL\" is not a text (7); keeping "
                      "the default",
                      "TobrekSettings asset <dir>/TobrekSettings.json: \"FPSCheckDelay\" is not a number of seconds "
                      "from 0 to 3600 (\"soon\"); keeping the default"},
                     kPolicy,
                     1.0f,
                     "b2"}),
    [](const ::testing::TestParamInfo<SettingsCase>& i) { return std::string(i.param.name); });

// The parameterised cases are registered under "Files/SettingsAsset", so the plain tests from here
// on form a suite of their own. An empty log matters because a missing file or a wrong member is
// reported there.
TEST(SettingsAsset, ShippedAssetLoadsCleanly) {
    Log::Clear();
    auto s = TobrekSettings::Load(ZUMLO_RESOURCES_DIR);
    EXPECT_TRUE(Log::Lines().empty()) << ::testing::PrintToString(Log::Lines());
    EXPECT_FALSE(s->androidAdId.RewardedVideoID.empty());
    EXPECT_EQ(s->CountryLookupURL.rfind("https://", 0), 0u);
}

// The lookup is the studio's own endpoint, over https beside the other studio addresses: a third party's free
// tier answers only plain http, which an installed web app may not fetch, and every player would count as "GB".
TEST(SettingsAsset, CountryLookupIsTheStudiosOwnEndpoint) {
    const std::string studio = "https://geo.zumlogames.com/json";
    Log::Clear();
    // The file and the built-in value must agree, because a missing or damaged file falls back to
    // the built-in one.
    EXPECT_EQ(TobrekSettings::Load(ZUMLO_RESOURCES_DIR)->CountryLookupURL, studio);
    EXPECT_EQ(TobrekSettings{}.CountryLookupURL, studio);
}

TEST(SettingsAsset, DamagedAdNetworkFileGivesItsDefaults) {
    Log::Clear();
    // Three members are wrong: a fill of 2, a length given as text and a banner that is an array.
    // That makes three log lines, and fill and length stay at 1 and 15.
    const auto s = ads::NetworkSettings::Parse(R"({"rewarded":{"fill":2,"length":"long"},"banner":[]})", "x");
    EXPECT_EQ(s.rewarded.fill, 1.0f);
    EXPECT_EQ(s.rewarded.length, 15.0f);
    EXPECT_EQ(Log::Lines().size(), 3u);
    Log::Clear();
    ads::NetworkSettings::Parse("not json", "y");
    EXPECT_EQ(Log::Lines(),
              std::vector<std::string>{"Ad network settings y are not a JSON object; using the defaults"});
}

// adnetwork.json in the player's folder is kept aside when damaged, so the next start does not meet it again;
// the shipped one is never moved.
TEST(SettingsAsset, ADamagedAdNetworkFileInThePlayersFolderIsKeptAside) {
    const std::string dir = MakeTempDir();
    const std::string file = dir + "/adnetwork.json";
    // A way to damage the file and the reason the log must give. The device case links to an
    // endless source, so a loader that simply read to the end would not return.
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string why;
    } cases[] = {
        {"oversized",
         [&] { WriteFile(file, R"({"initLatency":1)" + std::string(Files::kMaxDataFileBytes, ' ') + "}"); },
         "it is larger than 1048576 bytes"},
        {"device", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "it is a device, not a file"},
        {"deep",
         [&] { WriteFile(file, "{\"initLatency\":" + std::string(50000, '[') + std::string(50000, ']') + "}"); },
         "nested more than 64 levels deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same damage is loaded first as a shipped file, which must stay, and then as the
        // player's, which must be moved aside.
        for (const bool players : {false, true}) {
            // Both names are cleared so that nothing from the previous pass remains. Removing a
            // link takes away the link and leaves its target alone.
            std::filesystem::remove(file);
            std::filesystem::remove(file + ".damaged");
            c.make();
            Log::Clear();
            const auto s = ads::NetworkSettings::Load(dir, "adnetwork", players);
            EXPECT_EQ(s.initLatency, ads::NetworkSettings{}.initLatency);
            EXPECT_EQ(Log::Lines(), std::vector<std::string>{"Ad network settings " + file + " are damaged (" + c.why +
                                                             "); using the defaults" +
                                                             (players ? ", kept as " + file + ".damaged" : "")});
            // symlink_status looks at the link itself; a plain exists would follow it and answer
            // for the device instead.
            EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(file)), !players);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zumlo::testing
