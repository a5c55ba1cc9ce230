/*
 * Turns analytics calls into JSON lines in two files, both written through AnalyticsLog::Append.
 * Progression calls write straight away, whether or not Initialize has run. App events are dropped
 * until Pump has completed an Init. That state lives on a component in the scene, found through
 * the shared reference service, and the component's Update drives Pump.
 */
#include "platform/services/Analytics.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/storage/Files.h"

namespace zumlo {

std::string AnalyticsLog::Folder() { return Application::persistentDataPath + "/analytics"; }
std::string AnalyticsLog::ProgressionFile() { return Folder() + "/progression.jsonl"; }
std::string AnalyticsLog::AppEventsFile() { return Folder() + "/appevents.jsonl"; }

void AnalyticsLog::Append(const std::string& file, const std::string& service, const std::string& kind,
                          const std::string& name, const std::string& status) {
    // "seq" orders the lines of both services, which share the game clock down to the frame.
    static long long seq = 0;
    // The number is taken before the folder check and the write, so a dropped event leaves a gap.
    // The counter lives in memory and starts again at 1 in each run, while the files are appended
    // to.
    nlohmann::json line = {{"service", service},         {"kind", kind}, {"name", name}, {"status", status},
                           {"time", Time::timeAsDouble}, {"seq", ++seq}};
    if (!Files::DirectoryExists(Folder()) && !Files::CreateDirectory(Folder())) {
        Log::Warn("analytics: cannot create " + Folder() + "; event " + kind + " " + name + " dropped");
        return;
    }
    // Names come from the game, but a broken UTF-8 byte must not lose the event.
    std::string error;
    // An indent of -1 puts the whole object on one line, and JSON escapes line breaks inside
    // names, so each record stays one line of the file. The default error handler would throw on
    // invalid UTF-8.
    if (!Files::Append(file, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", &error))
        Log::Warn("analytics: cannot write " + file + " (" + error + "); event " + kind + " " + name + " dropped");
}

// ---- progression service ----

const char* ProgressionAnalytics::StatusName(Status status) {
    switch (status) {
        case Status::Start: return "start";
        case Status::Fail: return "fail";
        case Status::Complete: return "complete";
        // Leaves the switch to share the return below with values outside the enumeration.
        case Status::Undefined: break;
    }
    return "undefined";
}

void ProgressionAnalytics::Initialize() {
    initialized_ = true;
    AnalyticsLog::Append(AnalyticsLog::ProgressionFile(), "progression", "init", "", "");
}

void ProgressionAnalytics::AddProgressionEvent(Status status, const std::string& level) {
    AnalyticsLog::Append(AnalyticsLog::ProgressionFile(), "progression", "progression", level, StatusName(status));
}

void ProgressionAnalytics::AddDesignEvent(const std::string& eventName) {
    AnalyticsLog::Append(AnalyticsLog::ProgressionFile(), "progression", "design", eventName, "");
}

// ---- app-events service ----

namespace {

// The service's own object in the scene: it holds the service's state, so a new scene starts a fresh
// service, and it delivers the initialisation callbacks on a frame of the main thread.
class AppEventsService : public Behaviour<AppEventsService> {
public:
    struct Pending {
        double due;
        std::function<void()> callback;
    };
    bool initialized = false;
    std::vector<Pending> pending;

    void Update() override { AppEventsAnalytics::Pump(); }
};

Ref<AppEventsService> service;

// Returns the component, making it in the current scene when create is set, or null when there is
// none to give. Everything except Init passes false, so a mere query does not add an object to the
// scene.
AppEventsService* Service(bool create) {
    if (auto* s = service.get()) return s;
    if (!create) return nullptr;
    Scene* scene = Scene::current();
    if (!scene) return nullptr;
    GameObject* obj = scene->CreateObject("AppEventsService");
    auto* s = obj->AddComponent<AppEventsService>();
    service = Ref<AppEventsService>(s);
    return s;
}

}  // namespace

void AppEventsAnalytics::Init(std::function<void()> onInitComplete) {
    AppEventsService* s = Service(true);
    // With no current scene there is nowhere to keep the wait, so the callback is not stored and
    // will not run.
    if (!s) return;
    s->pending.push_back({Time::timeAsDouble + initLatency, std::move(onInitComplete)});
}

void AppEventsAnalytics::Pump() {
    AppEventsService* s = Service(false);
    if (!s) return;
    const double now = Time::timeAsDouble;
    // Callbacks are moved out of pending before any runs, because one of them may call Init again
    // and so change the list being walked.
    std::vector<std::function<void()>> ready;
    for (auto it = s->pending.begin(); it != s->pending.end();) {
        // The tolerance lets a due time that rounding has put a hair past the clock count as
        // reached.
        if (it->due <= now + 1e-9) {
            ready.push_back(std::move(it->callback));
            it = s->pending.erase(it);
        } else {
            Application::WakeBy(it->due);
            ++it;
        }
    }
    if (ready.empty()) return;
    if (!s->initialized) {
        // Set before the callbacks run, so they can log app events at once. The init line is
        // written once for this component, even when several Init calls complete together.
        s->initialized = true;
        AnalyticsLog::Append(AnalyticsLog::AppEventsFile(), "appevents", "init", "", "");
    }
    for (auto& cb : ready)
        if (cb) cb();
}

bool AppEventsAnalytics::IsInitialized() {
    AppEventsService* s = Service(false);
    return s && s->initialized;
}

void AppEventsAnalytics::ActivateApp() {
    if (!IsInitialized()) return;
    AnalyticsLog::Append(AnalyticsLog::AppEventsFile(), "appevents", "activate", "", "");
}

void AppEventsAnalytics::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                     const std::map<std::string, std::string>& parameters) {
    if (!IsInitialized()) return;
    // The record keeps the five fields every line has; a value or parameters would follow the name.
    std::string recorded = name;
    // A value of 1.5 and a parameter item=hat turn "purchase" into "purchase value=1.500000
    // item=hat". Parameters follow in key order, since they come from a map.
    if (valueToSum) recorded += " value=" + std::to_string(*valueToSum);
    for (auto& [k, v] : parameters) recorded += " " + k + "=" + v;
    AnalyticsLog::Append(AnalyticsLog::AppEventsFile(), "appevents", "event", recorded, "");
}

void AppEventsAnalytics::ResetForTests() {
    if (auto* s = Service(false)) {
        // The component is emptied before the reference is dropped, because its scene object is
        // not removed here. The next Init makes a new one.
        s->initialized = false;
        s->pending.clear();
    }
    service.reset();
}

}  // namespace zumlo
