#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/device/RecordingHaptics.h"

namespace zumlo {

class OffscreenRenderer;

// No window and no sound card: a fixed 1/60 s per frame as fast as the CPU allows, input from a queue,
// pictures only when a screenshot is asked for.
class HeadlessBackend : public Backend {
public:
    using PlayedSound = RecordingAudio::PlayedSound;
    using Vibration = RecordingHaptics::Vibration;
    // How many of the latest sounds and of the latest vibrations a run keeps, as the window does: a long
    // headless run must not grow without bound.
    static constexpr size_t kMaxRecorded = 4096;

    // `clock` stamps recorded sounds and vibrations; by default the game clock (Time::timeAsDouble).
    explicit HeadlessBackend(int width = 540, int height = 960, std::function<double()> clock = {});
    ~HeadlessBackend() override;

    bool headless() const override { return true; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    ScreenInsets safeArea() const override { return safeArea_; }
    void PollInput(FrameInput& out) override;
    float FrameDelta() override { return 1.0f / 60.0f; }
    void Present(const DrawList&, bool) override {}
    void WaitForNextFrame(int, bool, double) override {}
    bool SaveScreenshot(const DrawList& frame, const std::string& pngPath) override;
    AudioDevice& audio() override { return audio_; }
    HapticDevice& haptics() override { return haptics_; }
    void OpenURL(const std::string& url) override;
    void ShareText(const std::string& subject, const std::string& text) override;

    // Input for the next PollInput, as a script or test would give it.
    void QueuePointer(PointerEvent event);
    void QueueFocusLost() { pending_.focusLost = true; }
    void QueueFocusGained() { pending_.focusGained = true; }
    // A new screen size, reported as `resized` on the next PollInput.
    void Resize(int width, int height);
    // A phone's notch and home indicator, as a test gives them.
    void SetSafeArea(ScreenInsets insets) { safeArea_ = insets; }

    const std::vector<PlayedSound>& playedSounds() const { return audio_.played(); }
    const std::vector<Vibration>& vibrations() const { return haptics_.vibrations(); }
    const RecordingAudio& recorder() const { return audio_; }
    const std::string& lastOpenedURL() const { return lastURL_; }
    const std::string& clipboardText() const { return clipboard_; }
    const std::string& lastScreenshotError() const { return screenshotError_; }

private:
    int width_, height_;
    ScreenInsets safeArea_{};
    FrameInput pending_;
    RecordingAudio audio_;
    RecordingHaptics haptics_;
    std::unique_ptr<OffscreenRenderer> offscreen_;
    std::string lastURL_, clipboard_, screenshotError_;
};

}  // namespace zumlo
