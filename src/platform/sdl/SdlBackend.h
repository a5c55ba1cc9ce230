#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace zumlo {

struct SdlBackendOptions {
    int width = 540, height = 960;  // window size in window coordinates
    std::string title = "Zumlo";
    std::string icon;   // picture file (SVG or PNG) for the window's icon; "" = none
    std::string appId;  // the desktop entry's name, which launchers match the window to; "" = the binary's
    bool vsync = false;
    // Shrink a window larger than the display's usable area to fit it. Off where the window is a page's
    // canvas, whose size the page has already chosen.
    bool fitToDisplay = true;
    // Make the window for OpenGL from the start, where the renderer is known to be an OpenGL one: SDL would
    // otherwise make the window a second time when the renderer opens. It gets no depth or stencil buffer.
    bool openGlWindow = false;
};

// Vibration through SDL's haptic devices where one exists; otherwise nothing, and never a failure.
class SdlHaptics : public HapticDevice {
public:
    SdlHaptics() = default;
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // Looks for a rumble device: SDL's haptic start scans the input devices, which the first picture does not
    // need, so it comes once the start-up is over (a vibration before then is not felt).
    void Open();
    void Vibrate(int milliseconds, int amplitude) override;
    bool available() const { return haptic_ != nullptr; }

private:
    void* haptic_ = nullptr;
    bool subsystem_ = false;
};

// The front end for people: a resizable, high-DPI aware window with SDL's renderer, mouse and touch
// input, sound through SDL's audio device and a mixer of ours. Draws only when the picture changed or the
// window needs it, and sleeps while the game is idle.
class SdlBackend : public Backend {
public:
    // Nullptr with a message in `error` when SDL video, the window or the renderer cannot be had.
    static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options, std::string* error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool headless() const override { return false; }
    // Window coordinates: the units of pointer events and of Screen::width/height.
    int screenWidth() const override;
    int screenHeight() const override;
    void PollInput(FrameInput& out) override;
    float FrameDelta() override;
    void Present(const DrawList& frame, bool changed) override;
    // Makes the textures `frame` needs for at most about `seconds` without drawing; true once it has them all.
    bool Prepare(const DrawList& frame, double seconds);
    // Sets the window's icon and starts making the sound clips: neither is needed for the first picture.
    void StartupOver() override;
    void WaitForNextFrame(int targetFrameRate, bool idle, double wakeAfter) override;
    bool SaveScreenshot(const DrawList& frame, const std::string& pngPath) override;
    AudioDevice& audio() override;
    HapticDevice& haptics() override;
    // Web links only; the store's app links are opened as its web page.
    void OpenURL(const std::string& url) override;
    void ShareText(const std::string& subject, const std::string& text) override;

    // The renderer's output size: window coordinates times the display's scale.
    int drawableWidth() const;
    int drawableHeight() const;
    // Frames actually drawn and shown (unchanged frames are not).
    int64_t framesPresented() const;
    const std::string& lastOpenedURL() const;
    const std::string& rendererName() const;
    SdlAudioDevice& sdlAudio();
    // The process ends right after this front end goes: the window, its renderer and the sound device are left
    // for the process's end to take down (no sound is left to hear, no frame to show).
    void LeaveOpenForExit();

private:
    struct State;
    explicit SdlBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace zumlo
