#pragma once
#include <memory>

#include "platform/Backend.h"
#include "platform/core/Scene.h"
#include "platform/ui/DrawList.h"

namespace zumlo {

// The frame loop over one front end: input, the game clock, the scene, drawing and pacing.
class Engine {
public:
    explicit Engine(Backend& backend);
    ~Engine();

    Scene& scene() { return *scene_; }
    Backend& backend() { return backend_; }

    // One frame. Extra pointer events (scripted input) are handled as if the front end had reported them.
    void Step(const std::vector<PointerEvent>& extra = {});
    bool quitRequested() const { return quit_; }
    // A frame is wanted once runTime() reaches `runTime` even if the front end has nothing to wake it for, and
    // every frame after it (a script that waits a number of seconds, then goes on with its next command).
    void WakeAtRunTime(double runTime) { wakeAtRunTime_ = runTime; }
    // The frame last built, as the front end was given it (the picture table keeps such frames).
    const DrawList& lastFrame() const { return frame_; }
    bool SaveScreenshot(const std::string& path);
    int64_t framesDrawn() const { return framesDrawn_; }
    // Seconds of frames shown since the start: the sum of the front end's frame lengths. Unlike the game
    // clock it also runs while a full-screen view is in front.
    double runTime() const { return runTime_; }
    // The longest the start-up lasts (run-time seconds) when the first picture does not settle sooner.
    static constexpr double kStartupSeconds = 0.25;
    bool startupOver() const { return startupOver_; }

private:
    Backend& backend_;
    std::unique_ptr<Scene> scene_;
    DrawList frame_, previous_;
    bool quit_ = false;
    void updatePause();

    bool paused_ = false;       // the front end lost focus
    bool scenePaused_ = false;  // what the scene was last told
    double runTime_ = 0;
    bool forceRedraw_ = false;
    int64_t framesDrawn_ = 0;
    bool startupOver_ = false;
    int unchangedFrames_ = 0;
    double wakeAtRunTime_ = 0;
};

}  // namespace zumlo
