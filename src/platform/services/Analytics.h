#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace zumlo {

// Our own working layers for the two analytics services. Every event a service receives is kept as one
// JSON line {"service","kind","name","status","time","seq"} in a file of the persistent data folder:
//   <data>/analytics/progression.jsonl  and  <data>/analytics/appevents.jsonl
// "time" is the game clock in seconds, "seq" a number that grows with every line of either service.
// A line that cannot be written gives one log line and is dropped.
namespace AnalyticsLog {
std::string Folder();
std::string ProgressionFile();
std::string AppEventsFile();
void Append(const std::string& file, const std::string& service, const std::string& kind, const std::string& name,
            const std::string& status);
}  // namespace AnalyticsLog

// The progression-analytics service: progression events with a status and one level name, design events.
class ProgressionAnalytics {
public:
    enum class Status { Undefined, Start, Fail, Complete };
    static void Initialize();
    static bool IsInitialized() { return initialized_; }
    static void AddProgressionEvent(Status status, const std::string& level);
    static void AddDesignEvent(const std::string& eventName);
    static const char* StatusName(Status status);  // "undefined", "start", "fail", "complete"

    static void ResetForTests() { initialized_ = false; }

private:
    static inline bool initialized_ = false;
};

// The app-events service: initialisation completes a little later (on a frame of the main thread, like the
// real service's callback), then app activations and named events are logged.
class AppEventsAnalytics {
public:
    // Seconds of game time between Init and its completion.
    static inline float initLatency = 0.3f;

    static void Init(std::function<void()> onInitComplete);
    static bool IsInitialized();
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                            const std::map<std::string, std::string>& parameters = {});

    // Runs due completions; called every frame by the service's own scene object.
    static void Pump();
    static void ResetForTests();
};

}  // namespace zumlo
