/*
 * Drives the analytics adapters in a test scene and judges them by what reaches two logs, one for
 * progression and design events and one for app events. A test adds adapters to the host object,
 * moves time on with Step or Wait, and compares the summarised log with an exact list, so an
 * extra, missing or reordered event fails it. The progression adapter can send after a single
 * step, while the app-events one must first wait for its service to become ready.
 */
#include "EngagementFixture.h"
#include "services/Custom_FacebookAnalytics.h"
#include "services/Custom_Gameanalytics.h"
#include "services/Custom_IDN.h"

namespace zumlo::testing {
namespace {

class AdaptersTest : public DeviceTest {
protected:
    // The file is read again at each call, so an expectation sees everything logged so far, while
    // a vector kept by a test is a snapshot.
    std::vector<nlohmann::json> Progression() { return ReadLines(AnalyticsLog::ProgressionFile()); }
    std::vector<nlohmann::json> AppEvents() { return ReadLines(AnalyticsLog::AppEventsFile()); }
    GameObject* host = scene.CreateObject("Services");
};

TEST_F(AdaptersTest, EachAdapterSendsItsOpenEventAboutASecondAfterItStarts) {
    host->AddComponent<Custom_FacebookAnalytics>();
    host->AddComponent<Custom_Gameanalytics>();
    // The two waits bracket the one-second delay: nothing may be logged at 0.9 s, and the event
    // must be there by 1.1 s.
    Wait(0.9f);
    EXPECT_EQ(Summary(Progression()), Strings{});
    Wait(0.2f);
    auto p = Progression();
    ASSERT_EQ(Summary(p), (Strings{"design:Game_Custom_Open"}));
    EXPECT_NEAR(p.back()["time"].get<double>(), 1.0, 0.05);
    EXPECT_EQ(p.back()["service"], "progression");

    Wait(1.0f);
    auto a = AppEvents();
    // Passing true keeps the init line in the summary, which matches activation at index 1 and the
    // open event at index 2. Without it init is left out, hence the size of 2 below.
    ASSERT_EQ(Summary(a, true), (Strings{"init:", "activate:", "event:Game_Custom_Open"}));
    // The open event follows the service's readiness by a second.
    EXPECT_NEAR(a[2]["time"].get<double>() - a[1]["time"].get<double>(), 1.0, 0.05);
    Wait(3);
    EXPECT_EQ(Summary(Progression()).size(), 1u);
    EXPECT_EQ(Summary(AppEvents()).size(), 2u);
}

TEST_F(AdaptersTest, ProgressionStatesMapToTheServicesStatusesAndUnknownValuesSendNothing) {
    auto* ga = host->AddComponent<Custom_Gameanalytics>();
    // One step is far short of a second, so the open event is not yet due and is absent from the
    // expected list.
    Step();
    ga->SendProgressionEvent(ProgressionState::Start, "Infinite");
    ga->SendProgressionEvent(ProgressionState::Fail, "Infinite");
    ga->SendProgressionEvent(ProgressionState::Complete, "Infinite");
    ga->SendProgressionEvent(ProgressionState::Other, "Infinite");
    // The value 7 matches no state and leaves no line, whereas Other is still sent, as undefined.
    ga->SendProgressionEvent(static_cast<ProgressionState>(7), "Infinite");
    ga->SendDesignEvent("Theme_Changed");
    EXPECT_EQ(Summary(Progression()),
              (Strings{"progression:Infinite:start", "progression:Infinite:fail", "progression:Infinite:complete",
                       "progression:Infinite:undefined", "design:Theme_Changed"}));
}

TEST_F(AdaptersTest, EventsBeforeTheAppEventsServiceIsReadyAreDropped) {
    auto* fb = host->AddComponent<Custom_FacebookAnalytics>();
    // The service is not ready after one step, so Infinite_Start is lost rather than queued. Half
    // a second later it is ready, but its open event is still to come.
    Step();
    fb->SendCustomEvent("Infinite_Start");
    Wait(0.5f);
    fb->SendCustomEvent("Infinite_Complete");
    EXPECT_EQ(Summary(AppEvents()), (Strings{"activate:", "event:Infinite_Complete"}));
}

TEST_F(AdaptersTest, ARemovedAdapterSendsNoScheduledOpenEvent) {
    auto* fb = host->AddComponent<Custom_FacebookAnalytics>();
    auto* ga = host->AddComponent<Custom_Gameanalytics>();
    Step(2);
    scene.Destroy(fb);  // consent withdrawn before the app-events service answered
    scene.Destroy(ga);
    // Long enough for both the service's answer and the delayed open events, so anything that
    // outlived its adapter would show up in the logs.
    Wait(3);
    EXPECT_EQ(Summary(Progression()), Strings{});
    EXPECT_EQ(Summary(AppEvents()), Strings{});
}

TEST_F(AdaptersTest, EveryReturnFromTheBackgroundReportsAnActivation) {
    host->AddComponent<Custom_FacebookAnalytics>();
    Wait(2);
    backend.QueueFocusLost();
    Step(3);
    backend.QueueFocusGained();
    Step(3);
    EXPECT_EQ(Summary(AppEvents()), (Strings{"activate:", "event:Game_Custom_Open", "activate:"}));
}

TEST_F(AdaptersTest, AReturnBeforeTheServiceIsReadyAsksAgainForAnActivationOnly) {
    host->AddComponent<Custom_FacebookAnalytics>();
    Step(2);
    backend.QueueFocusLost();
    Step();
    backend.QueueFocusGained();
    Step();
    // Both activations come before the open event because that one waits a further second after
    // the first completion.
    Wait(3);
    // Two completions: the start's (activation and open event) and the return's (activation alone).
    EXPECT_EQ(Summary(AppEvents()), (Strings{"activate:", "activate:", "event:Game_Custom_Open"}));
}

}  // namespace
}  // namespace zumlo::testing
