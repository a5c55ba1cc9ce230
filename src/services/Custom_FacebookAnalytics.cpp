/*
 * Reports app activations and named events to the app-events service, which must be initialised
 * first. Start and a return from the background both lead to ActivateApp, either directly or from
 * the callback of Init. Events sent before the service is ready are dropped, not queued.
 */
#include "services/Custom_FacebookAnalytics.h"

#include "platform/core/Scene.h"
#include "platform/services/Analytics.h"

namespace zumlo {

Custom_FacebookAnalytics* Custom_FacebookAnalytics::Instance() {
    if (!_instance && Scene::current()) _instance = Scene::current()->FindObjectOfType<Custom_FacebookAnalytics>();
    return _instance;
}

void Custom_FacebookAnalytics::Start() { ActivateFBApp(); }

void Custom_FacebookAnalytics::ActivateFBApp() {
    // The service answers later; by then consent may have been withdrawn and this adapter destroyed.
    Ref<Custom_FacebookAnalytics> self(this);
    AppEventsAnalytics::Init([self] {
        if (!self) return;
        AppEventsAnalytics::ActivateApp();
        self->Invoke("SendOpenFBEvent", 1.0f);
    });
}

void Custom_FacebookAnalytics::SendOpenFBEvent() {
    if (AppEventsAnalytics::IsInitialized()) AppEventsAnalytics::LogAppEvent("Game_Custom_Open");
}

void Custom_FacebookAnalytics::SendCustomEvent(const std::string& name) {
    if (AppEventsAnalytics::IsInitialized()) AppEventsAnalytics::LogAppEvent(name);
}

void Custom_FacebookAnalytics::OnApplicationPause(bool paused) {
    if (paused) return;
    // A service that is already up is activated at once; otherwise activation waits for the
    // callback of a new Init.
    if (AppEventsAnalytics::IsInitialized()) {
        AppEventsAnalytics::ActivateApp();
        return;
    }
    Ref<Custom_FacebookAnalytics> self(this);
    AppEventsAnalytics::Init([self] {
        // Unlike ActivateFBApp, this does not schedule SendOpenFBEvent, so returning from the
        // background sends no further open event.
        if (self) AppEventsAnalytics::ActivateApp();
    });
}

const InvokeMap* Custom_FacebookAnalytics::invokables() const {
    static const InvokeMap m =
        MakeInvokeMap<Custom_FacebookAnalytics>({{"SendOpenFBEvent", &Custom_FacebookAnalytics::SendOpenFBEvent}});
    return &m;
}

}  // namespace zumlo
