/*
 * Follows the player's consent from the stored GDPR_Consent value to its effects on analytics and
 * ads. Each test starts a loopback server that plays the country lookup, hands its URL and the
 * stored prefs to a ServicesRun, and waits for LookupDone before checking or tapping. The stored
 * values are 0 for unanswered, 1 for refused and 2 for accepted. The outcome is read from shared
 * singletons: the facade, the GDPR screen, the ad network and the prefs.
 */
#include "ServicesFixture.h"

#include "platform/core/GameObject.h"
#include "platform/storage/PrefKeys.h"
#include "services/Custom_FacebookAnalytics.h"
#include "services/Custom_Gameanalytics.h"

namespace zumlo::testing {
namespace {

// Both levels are checked because the screen object can be active while its panel is still hidden,
// as happens when the menu is reopened during a lookup.
bool PopupShown() {
    GDPR* g = GDPR::Instance();
    return g && g->gameObject()->activeInHierarchy() && g->ChildObjGDPR && g->ChildObjGDPR->activeInHierarchy();
}

// True needs both components, so a false result proves only that one is missing; the rejection
// test therefore asks for each separately.
bool AnalyticsAttached() {
    GameObject* services = Custom_IDN::Instance()->gameObject();
    return services->GetComponent<Custom_FacebookAnalytics>() && services->GetComponent<Custom_Gameanalytics>();
}

struct ConsentCase {
    int storedBefore;
    std::string country;
    int decisions;        // consent decisions that reached the facade
    bool consentAfter;    // the facade's isGDPRtrue once they are applied
    bool refusalApplied;  // a "no consent" came through (the analytics set-up object is gone)
    int storedAfter;
    bool popupShown;
};

class ConsentDecision : public ::testing::TestWithParam<ConsentCase> {};

// The stored answer and the country can each lead to a decision. With {1, "US"} the stored refusal
// comes first and removes the set-up object, then the unlisted country grants consent: two
// decisions, consent true, the object still gone, and the stored 1 becomes 2.
TEST_P(ConsentDecision, StartUpCheckAppliesStoredAnswerAndCountry) {
    const ConsentCase& c = GetParam();
    LocalServer server({200, R"({"status":"success","countryCode":")" + c.country + R"(","city":"x"})"});
    ServicesRun run({{{"GDPR_Consent", c.storedBefore}}, server.url()});
    int buttonEvents = 0;
    bool buttonArg = false;
    const int token = Custom_IDN::isShowGDPRButton.Subscribe([&](bool b) {
        ++buttonEvents;
        buttonArg = b;
    });
    ASSERT_TRUE(run.LookupDone());
    run.r().Wait(1);

    Custom_IDN* facade = Custom_IDN::Instance();
    EXPECT_EQ(GDPR::Instance()->CurrentCountry, c.country);
    EXPECT_EQ(ads::AdNetwork::Get().initializations(), c.decisions);
    EXPECT_EQ(buttonEvents, c.decisions);
    // Without a decision buttonArg keeps its initial false. For {0, "DE"} the comparison would
    // then set false against true, so it is made only when an event came.
    if (c.decisions > 0) {
        EXPECT_EQ(buttonArg, c.country == "DE");
    }
    EXPECT_EQ(facade->isGDPRtrue, c.consentAfter);
    EXPECT_EQ(AnalyticsAttached(), c.consentAfter);
    EXPECT_EQ(!facade->GameAnalyticsParentObj, c.refusalApplied);
    EXPECT_EQ(PrefKeys::GetGDPRConsent(), c.storedAfter);
    EXPECT_EQ(PopupShown(), c.popupShown);
    Custom_IDN::isShowGDPRButton.Unsubscribe(token);
}

// DE is in the consent list, US is not.
INSTANTIATE_TEST_SUITE_P(
    StoredAnswerByCountry, ConsentDecision,
    ::testing::Values(ConsentCase{0, "DE", 0, false, false, 0, true}, ConsentCase{0, "US", 1, true, false, 2, false},
                      ConsentCase{2, "DE", 1, true, false, 2, false}, ConsentCase{2, "US", 2, true, false, 2, false},
                      ConsentCase{1, "DE", 1, false, true, 1, false}, ConsentCase{1, "US", 2, true, true, 2, false}));

TEST(ConsentScreen, NothingIsRequestedOrSentUntilThePlayerAnswers) {
    LocalServer server({200, R"({"countryCode":"DE"})"});
    ServicesRun run({{}, server.url()});
    ASSERT_TRUE(run.LookupDone());
    // Sent before any answer, to show that a progression event neither attaches analytics nor
    // initialises ads.
    Custom_IDN::LevelStart(ProgressionState::Start, "Infinite");
    // Longer than the 7 seconds that suffice for a rewarded ad after the tap below, so the missing
    // ads are not merely late.
    run.r().Wait(8);
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(AnalyticsAttached());
    EXPECT_EQ(ads::AdNetwork::Get().initializations(), 0);
    EXPECT_FALSE(Custom_AdManager::Instance()->interstitial);
    EXPECT_FALSE(Custom_AdManager::Instance()->rewardedAd);
    EXPECT_FALSE(Custom_IDN::isRewardedVideoAvailable());

    ASSERT_TRUE(run.r().Tap("Accept"));
    EXPECT_EQ(CountLog("GDPR Accept"), 1);
    EXPECT_EQ(PrefKeys::GetGDPRConsent(), 2);
    // Accepting switches off the screen object itself, not just its panel.
    EXPECT_FALSE(GDPR::Instance()->gameObject()->activeSelf());
    EXPECT_TRUE(AnalyticsAttached());
    run.r().Wait(7);
    EXPECT_TRUE(Custom_IDN::isRewardedVideoAvailable());
    EXPECT_TRUE(Custom_AdManager::Instance()->rewardedAd->request().extras.empty());
}

// The run begins with an accepted answer, so analytics and ads are already working when the
// refusal arrives and must be undone.
TEST(ConsentScreen, ReopenedAndRejectedStopsAnalyticsAndAsksForNonPersonalisedAds) {
    LocalServer server({200, R"({"countryCode":"DE"})"});
    ServicesRun run({{{"GDPR_Consent", 2}}, server.url()});
    ASSERT_TRUE(run.LookupDone());
    run.r().Wait(7);
    ASSERT_TRUE(AnalyticsAttached());

    Custom_IDN::ShowGDPRMenu();
    run.r().Step();
    EXPECT_TRUE(PopupShown());
    ASSERT_TRUE(run.r().Tap("Reject"));
    EXPECT_EQ(CountLog("GDPR Reject"), 1);
    EXPECT_EQ(PrefKeys::GetGDPRConsent(), 1);
    run.r().Wait(7);
    EXPECT_FALSE(Custom_IDN::Instance()->isGDPRtrue);
    EXPECT_FALSE(Custom_IDN::Instance()->gameObject()->GetComponent<Custom_FacebookAnalytics>());
    EXPECT_FALSE(Custom_IDN::Instance()->gameObject()->GetComponent<Custom_Gameanalytics>());
    EXPECT_FALSE(Custom_IDN::Instance()->GameAnalyticsParentObj);
    // New requests replaced the old ones and carry the non-personalised marker.
    const ads::AdRequest& request = Custom_AdManager::Instance()->rewardedAd->request();
    EXPECT_EQ(request.extras.at("npa"), "1");
    EXPECT_EQ(request.testDevices.size(), 3u);
    // One initialisation from the stored acceptance and one from the refusal; the start-up lookup
    // adds none because DE is listed.
    EXPECT_EQ(ads::AdNetwork::Get().initializations(), 2);
}

TEST(ConsentScreen, ReopenedBeforeTheLookupEndedShowsNoPanel) {
    LocalServer server({200, R"({"countryCode":"DE"})", "application/json", 1500});
    ServicesRun run({{}, server.url()});
    run.r().Step(2);
    // Makes sure the delayed reply is still pending; otherwise the reopening below would test the
    // ordinary case.
    ASSERT_TRUE(GDPR::Instance()->lookingUp());
    Custom_IDN::ShowGDPRMenu();
    run.r().Step();
    EXPECT_TRUE(GDPR::Instance()->gameObject()->activeSelf());
    EXPECT_FALSE(GDPR::Instance()->ChildObjGDPR->activeSelf());
    // Once the country is known, the panel appears without a second call to ShowGDPRMenu.
    ASSERT_TRUE(run.LookupDone());
    EXPECT_TRUE(PopupShown());
}

TEST(ConsentScreen, PrivacyButtonOpensThePolicy) {
    LocalServer server({200, R"({"countryCode":"DE"})"});
    ServicesRun run({{}, server.url()});
    ASSERT_TRUE(run.LookupDone());
    ASSERT_TRUE(run.r().Tap("Privacy"));
    EXPECT_EQ(run.r().backend().lastOpenedURL(), Custom_IDN::Settings().PrivacyPolicyURL);
    // Reading the policy is not an answer, so the popup has to stay.
    EXPECT_TRUE(PopupShown());
}

// 7 is none of the known answers, so the outcome matches the {0, "DE"} row above, popup open and
// no ad initialisation, plus a log line naming the value.
TEST(ConsentScreen, ADamagedStoredAnswerCountsAsUnanswered) {
    LocalServer server({200, R"({"countryCode":"DE"})"});
    ServicesRun run({{{"GDPR_Consent", 7}}, server.url()});
    ASSERT_TRUE(run.LookupDone());
    EXPECT_TRUE(LogStartsWith("GDPR_Consent holds 7"));
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(ads::AdNetwork::Get().initializations(), 0);
}

}  // namespace
}  // namespace zumlo::testing
