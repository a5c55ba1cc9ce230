#include "platform/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipMaker.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Renderer.h"

namespace zumlo {

Engine::Engine(Backend& backend) : backend_(backend) {
    // For measuring what redrawing only on change saves: ZUMLO_FORCE_REDRAW=1 presents every frame as changed
    // and never lets the front end sleep.
    if (const char* force = std::getenv("ZUMLO_FORCE_REDRAW")) forceRedraw_ = std::string(force) == "1";
    Time::Reset();
    Input::Reset();
    UICamera::Reset();
    AudioListener::volume = 1;
    Screen::width = backend.screenWidth();
    Screen::height = backend.screenHeight();
    Screen::safeArea = backend.safeArea();
    Application::SetBackend(&backend);
    Application::EndTakeover();
    Application::ClearKeepAwake();
    AudioSource::SetDevice(&backend.audio());
    // The opening frames wait for no network library: what the scene asks for while it starts is fetched once
    // they are on the screen.
    net::Http::HoldTransfers(true);
    scene_ = std::make_unique<Scene>();
}

Engine::~Engine() {
    // Sounds still being made would never be heard: leaving does not wait for them.
    ClipMaker::Stop();
    scene_.reset();
    net::Http::HoldTransfers(false);
    AudioSource::SetDevice(nullptr);
    Application::SetBackend(nullptr);
    Application::EndTakeover();
    UICamera::Reset();
}

void Engine::Step(const std::vector<PointerEvent>& extra) {
    FrameInput in;
    backend_.PollInput(in);
    if (in.quit) quit_ = true;
    if (in.resized) {
        Screen::width = backend_.screenWidth();
        Screen::height = backend_.screenHeight();
    }
    // Read every frame: a front end need not report a change of them as a resize.
    Screen::safeArea = backend_.safeArea();
    in.pointer.insert(in.pointer.end(), extra.begin(), extra.end());
    if (in.focusLost) paused_ = true;
    if (in.focusGained) paused_ = false;
    updatePause();

    const float dt = backend_.FrameDelta();
    runTime_ += dt;
    const bool takeover = Application::takeoverActive();
    if (!takeover) Time::Advance(dt);
    Application::ClearWakeBy();
    Input::BeginFrame(in.pointer);
    UICamera::ProcessFrame();
    if (takeover) {
        Application::RunTakeover(dt);
        scene_->FlushDestroyed();  // what a button or the view destroyed goes at the end of the frame as ever
    } else {
        scene_->Frame();
    }

    std::swap(previous_, frame_);
    BuildDrawList(*scene_, frame_);
    const bool changed = forceRedraw_ || framesDrawn_ == 0 || in.resized || !SameFrame(frame_, previous_);
    unchangedFrames_ = changed ? 0 : unchangedFrames_ + 1;
    backend_.Present(frame_, changed);
    ++framesDrawn_;
    // Once the picture has settled the front end sleeps until input, or until the next delayed call or polled
    // service is due.
    const bool idle = !forceRedraw_ && !quit_ && unchangedFrames_ > 2 && !Input::GetMouseButton(0) &&
                      !Application::takeoverActive() && !Application::keptAwake();
    // The start-up is over when the first picture has settled, or a quarter of a second in when it keeps moving;
    // then the network transfers asked for so far and the front end's own later work begin.
    if (!startupOver_ && (idle || runTime_ >= kStartupSeconds)) {
        startupOver_ = true;
        net::Http::HoldTransfers(false);
        backend_.StartupOver();
    }
    const double due = std::min({scene_->scheduler().nextDue(), scene_->nextDestroyDue(), Application::wakeBy()});
    double wakeAfter =
        due >= Application::kNever ? std::numeric_limits<double>::infinity() : std::max(due - Time::timeAsDouble, 0.0);
    // Once a script's wait is over its next command is due at once.
    if (wakeAtRunTime_ > 0) wakeAfter = std::min(wakeAfter, std::max(wakeAtRunTime_ - runTime_, 0.0));
    backend_.WaitForNextFrame(Application::targetFrameRate, idle, wakeAfter);
}

void Engine::updatePause() {
    // The scene hears one pause when the front end loses focus or a full-screen view comes in front, and one
    // resume when neither holds any more.
    const bool want = paused_ || Application::takeoverActive();
    if (want == scenePaused_) return;
    scenePaused_ = want;
    scene_->SendApplicationPause(want);
}

bool Engine::SaveScreenshot(const std::string& path) { return backend_.SaveScreenshot(frame_, path); }

}  // namespace zumlo
