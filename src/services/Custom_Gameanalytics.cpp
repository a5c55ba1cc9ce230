/*
 * Forwards the game's progression and design events to the analytics service. Start initialises
 * the service first and then schedules the open event by name, which is why SendOpenEvent is
 * listed in invokables. SendProgressionEvent translates the game's own state into the service's
 * status.
 */
#include "services/Custom_Gameanalytics.h"

#include "platform/core/Scene.h"
#include "platform/services/Analytics.h"
#include "services/Custom_IDN.h"

namespace zumlo {

Custom_Gameanalytics* Custom_Gameanalytics::Instance() {
    if (!_instance && Scene::current()) _instance = Scene::current()->FindObjectOfType<Custom_Gameanalytics>();
    return _instance;
}

void Custom_Gameanalytics::Start() {
    IntializeGameAnalytics();
    Invoke("SendOpenEvent", 1.0f);
}

void Custom_Gameanalytics::IntializeGameAnalytics() { ProgressionAnalytics::Initialize(); }

void Custom_Gameanalytics::SendProgressionEvent(ProgressionState state, const std::string& name) {
    using Status = ProgressionAnalytics::Status;
    Status status;
    switch (state) {
        case ProgressionState::Start: status = Status::Start; break;
        case ProgressionState::Fail: status = Status::Fail; break;
        case ProgressionState::Complete: status = Status::Complete; break;
        // Other is still sent, as Undefined.
        case ProgressionState::Other: status = Status::Undefined; break;
        // A value outside the four states sends nothing, which also keeps status from being read
        // without a value.
        default: return;
    }
    ProgressionAnalytics::AddProgressionEvent(status, name);
}

void Custom_Gameanalytics::SendOpenEvent() { ProgressionAnalytics::AddDesignEvent("Game_Custom_Open"); }

// The name goes through as given, with no state attached.
void Custom_Gameanalytics::SendDesignEvent(const std::string& name) { ProgressionAnalytics::AddDesignEvent(name); }

const InvokeMap* Custom_Gameanalytics::invokables() const {
    static const InvokeMap m =
        MakeInvokeMap<Custom_Gameanalytics>({{"SendOpenEvent", &Custom_Gameanalytics::SendOpenEvent}});
    return &m;
}

}  // namespace zumlo
