#pragma once
#include <functional>
#include <string>

namespace zumlo {

class Backend;
class Component;

// What the game asks of the device it runs on.
class Application {
public:
    static inline std::string persistentDataPath = ".";
    static inline std::string productName = "Zumlo";
    static inline std::string identifier = "com.zumlo.game";
    static inline std::string resourcesPath = "resources";
    static inline int targetFrameRate = 60;
    static inline bool internetReachable = true;

    static void OpenURL(const std::string& url);
    // Offers a text to share; its outcome comes through ShareAction::ReportOutcome.
    static void ShareText(const std::string& subject, const std::string& text);
    static const std::string& lastOpenedURL() { return lastURL_; }

    static void SetBackend(Backend* backend) { backend_ = backend; }
    static Backend* backend() { return backend_; }

    // A full-screen view in front of the game (an ad, as a phone shows it over the app). While it is in
    // front the game is paused: no per-frame callbacks, delayed calls or tweens, and the game clock stands
    // still; input still reaches buttons and `update` is called each frame with the frame's real length.
    // Beginning again replaces the update.
    static void BeginTakeover(std::function<void(float dt)> update);
    static void EndTakeover();
    static bool takeoverActive() { return takeoverActive_; }
    // Engine: one frame of the view in front.
    static void RunTakeover(float dt);

    // Keeps the frame loop running at its full rate for `seconds` of game time even when nothing on screen
    // changes (a front end otherwise sleeps until input), e.g. while the frame rate is being measured.
    static void KeepAwake(float seconds);
    // The same for as long as `who` holds on: until LetSleep(who) or until it is destroyed. Holding twice is
    // holding once.
    static void KeepAwake(Component* who);
    static void LetSleep(Component* who);
    static bool keptAwake();  // by time or by a holder
    static void ClearKeepAwake();

    // Something that is polled from the frame loop (a transfer under way, a timer of a service) needs a frame
    // by this game time, even when nothing on screen moves: an idle front end wakes for it. Asked afresh on
    // every frame.
    static void WakeBy(double gameTime) { wakeBy_ = gameTime < wakeBy_ ? gameTime : wakeBy_; }
    static double wakeBy() { return wakeBy_; }
    static void ClearWakeBy() { wakeBy_ = kNever; }
    static constexpr double kNever = 1e300;

private:
    static inline Backend* backend_ = nullptr;
    static inline bool takeoverActive_ = false;
    static inline double awakeUntil_ = 0;
    static inline double wakeBy_ = kNever;
    static inline std::function<void(float)> takeover_;
    static inline std::string lastURL_;
};

// One-shot vibrations of the device.
namespace Vibration {
void Vibrate(int milliseconds, int amplitude);
}

}  // namespace zumlo
