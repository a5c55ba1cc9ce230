#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace zumlo {

class OffscreenRenderer;

// Sounds that would have played, for tests and scripts to read back.
class RecordingAudio : public AudioDevice {
public:
    struct PlayedSound {
        std::string clip;
        float volume;
        double time;
    };
    explicit RecordingAudio(std::function<double()> clock) : clock_(std::move(clock)) {}

    void PlayOneShot(const AudioClipPtr& clip, float volume) override;
    void PlayMusic(const AudioClipPtr& clip, float volume, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;

    const std::vector<PlayedSound>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    // Keep at most about this many of the latest sounds (0: all). For long-running windows.
    void SetLimit(size_t maxSounds) { limit_ = maxSounds; }
    const std::string& musicClip() const { return musicClip_; }
    bool musicPlaying() const { return musicPlaying_; }
    bool musicLoops() const { return musicLoop_; }
    float musicVolume() const { return musicVolume_; }

private:
    std::function<double()> clock_;
    std::vector<PlayedSound> played_;
    size_t limit_ = 0;
    std::string musicClip_;
    bool musicPlaying_ = false, musicLoop_ = false;
    float musicVolume_ = 0;
};

class RecordingHaptics : public HapticDevice {
public:
    struct Vibration {
        int ms;
        int amplitude;
        double time;
    };
    explicit RecordingHaptics(std::function<double()> clock) : clock_(std::move(clock)) {}

    void Vibrate(int milliseconds, int amplitude) override;

    const std::vector<Vibration>& vibrations() const { return vibrations_; }
    void ClearVibrations() { vibrations_.clear(); }
    // Keep at most about this many of the latest vibrations (0: all).
    void SetLimit(size_t maxVibrations) { limit_ = maxVibrations; }

private:
    std::function<double()> clock_;
    std::vector<Vibration> vibrations_;
    size_t limit_ = 0;
};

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
    void PollInput(FrameInput& out) override;
    float FrameDelta() override { return 1.0f / 60.0f; }
    void Present(const DrawList&, bool) override {}
    void WaitForNextFrame(int, bool, double) override {}
    bool SaveScreenshot(const DrawList& frame, const std::string& pngPath) override;
    AudioDevice& audio() override { return audio_; }
    HapticDevice& haptics() override { return haptics_; }
    void OpenURL(const std::string& url) override;
    void SetClipboardText(const std::string& text) override;

    // Input for the next PollInput, as a script or test would give it.
    void QueuePointer(PointerEvent event);
    void QueueQuit() { pending_.quit = true; }
    void QueueFocusLost() { pending_.focusLost = true; }
    void QueueFocusGained() { pending_.focusGained = true; }
    // A new screen size, reported as `resized` on the next PollInput.
    void Resize(int width, int height);

    const std::vector<PlayedSound>& playedSounds() const { return audio_.played(); }
    const std::vector<Vibration>& vibrations() const { return haptics_.vibrations(); }
    const RecordingAudio& recorder() const { return audio_; }
    const std::string& lastOpenedURL() const { return lastURL_; }
    const std::string& clipboardText() const { return clipboard_; }
    const std::string& lastScreenshotError() const { return screenshotError_; }

private:
    int width_, height_;
    FrameInput pending_;
    RecordingAudio audio_;
    RecordingHaptics haptics_;
    std::unique_ptr<OffscreenRenderer> offscreen_;
    std::string lastURL_, clipboard_, screenshotError_;
};

}  // namespace zumlo
