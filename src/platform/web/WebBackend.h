#pragma once
#include <memory>
#include <string>

#include "platform/sdl/SdlBackend.h"

namespace zumlo {

// Vibration through the browser's navigator.vibrate, where the browser has it.
class WebHaptics : public HapticDevice {
public:
    void Vibrate(int milliseconds, int amplitude) override;
};

// The SDL front end as the browser runs it: frames come from the page's animation frames, so nothing here
// ever waits; the page's visibility becomes the application's pause and resume; and a play script from the
// page runs on a fixed 1/60 s clock without drawing, so it takes no longer than the CPU needs.
class WebBackend : public Backend {
public:
    explicit WebBackend(std::unique_ptr<SdlBackend> sdl);

    // Hidden: the player switched apps or locked the phone. Heard as focus lost / gained in the next frame.
    void SetPageVisible(bool visible);
    void SetScripted(bool scripted);
    bool scripted() const { return scripted_; }
    SdlBackend& sdl() { return *sdl_; }

    bool headless() const override { return false; }
    int screenWidth() const override { return sdl_->screenWidth(); }
    int screenHeight() const override { return sdl_->screenHeight(); }
    ScreenInsets safeArea() const override { return safeArea_; }
    void PollInput(FrameInput& out) override;
    float FrameDelta() override;
    void Present(const DrawList& frame, bool changed) override;
    void StartupOver() override { sdl_->StartupOver(); }
    void WaitForNextFrame(int, bool, double) override {}
    bool SaveScreenshot(const DrawList& frame, const std::string& pngPath) override {
        return sdl_->SaveScreenshot(frame, pngPath);
    }
    AudioDevice& audio() override { return sdl_->audio(); }
    HapticDevice& haptics() override { return haptics_; }
    void OpenURL(const std::string& url) override { sdl_->OpenURL(url); }
    void ShareText(const std::string& subject, const std::string& text) override;

private:
    // The first picture's textures are made a slice at a time, each slice a task of its own, so that the page
    // never stops long for them; the picture is shown once it has them all.
    static void PrepareSlice(void* self);
    void PrepareFirstPicture();
    void Show(const DrawList& frame, bool changed);

    std::unique_ptr<SdlBackend> sdl_;
    DrawList firstPicture_;    // the newest frame while the first picture is being prepared
    bool preparing_ = false;   // firstPicture_ waits for its textures
    bool sliceAsked_ = false;  // a task to go on preparing it is on its way
    WebHaptics haptics_;
    bool scripted_ = false;
    bool redrawOwed_ = false;   // a scripted frame changed the picture without drawing it
    bool audioOpened_ = false;  // the sound device was asked to open (after the first picture)
    int visibilityChange_ = 0;  // -1 hidden, +1 shown, 0 nothing new
    ScreenInsets safeArea_{};   // the page's safe-area insets over the canvas, CSS pixels
    void readSafeArea();
};

}  // namespace zumlo
