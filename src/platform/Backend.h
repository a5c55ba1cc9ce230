#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/input/InputEvents.h"
#include "platform/ui/Camera.h"
#include "platform/ui/DrawList.h"

namespace zumlo {

// A front end: where frames are shown, time comes from and input arrives.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Where a phone's notch or home indicator covers the screen; nothing on a desktop window.
    virtual ScreenInsets safeArea() const { return {}; }
    // Collects the input that arrived since the last call.
    virtual void PollInput(FrameInput& out) = 0;
    // Seconds since the previous frame (exactly 1/60 in headless runs).
    virtual float FrameDelta() = 0;
    // Shows the frame. `changed` is false when nothing on screen differs from the last frame.
    virtual void Present(const DrawList& frame, bool changed) = 0;
    // Waits until the next frame is due. `idle`: nothing is moving, so the front end may sleep until input or
    // until `wakeAfter` seconds have passed, when a delayed call or a polled service is due (infinity: none is).
    virtual void WaitForNextFrame(int targetFrameRate, bool idle, double wakeAfter) = 0;
    // Once, when the opening frames are on the screen: what the first picture does not need starts here.
    virtual void StartupOver() {}
    virtual bool SaveScreenshot(const DrawList& frame, const std::string& pngPath) = 0;
    virtual AudioDevice& audio() = 0;
    virtual HapticDevice& haptics() = 0;
    virtual void OpenURL(const std::string& url) = 0;
    // Offers a text to share: to the device's share sheet where there is one, else to the clipboard. Says how it
    // went through ShareAction::ReportOutcome, at once or when the device answers.
    virtual void ShareText(const std::string& subject, const std::string& text) = 0;
};

}  // namespace zumlo
