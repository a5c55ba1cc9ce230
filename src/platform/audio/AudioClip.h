#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zumlo {

// A sound in memory: signed 16-bit samples, interleaved stereo, 44100 Hz. A clip is either given its samples
// at once, or made later from a recipe: on the sound worker (ClipMaker) or, at the latest, when first needed.
class AudioClip {
public:
    using Recipe = std::function<std::vector<int16_t>()>;

    AudioClip() = default;
    AudioClip(std::string clipName, Recipe recipe) : name(std::move(clipName)), recipe_(std::move(recipe)) {
        ready_ = !recipe_;
    }
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    // For a clip made later, read them through Samples() (or once ready() says they are there).
    std::vector<int16_t> samples;

    // True once the samples are there: reading them then never waits.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Makes the samples now unless that was done (or is being done: then waits for it). A recipe that gives up
    // (throws) leaves the clip unmade, for the next reader to make.
    const std::vector<int16_t>& Samples() const {
        if (ready()) return samples;
        std::lock_guard<std::mutex> lock(making_);
        if (!ready_.load(std::memory_order_relaxed)) {
            if (recipe_) const_cast<AudioClip*>(this)->samples = recipe_();
            ready_.store(true, std::memory_order_release);
        }
        return samples;
    }
    float length() const { return static_cast<float>(Samples().size()) / 2.0f / 44100.0f; }

private:
    Recipe recipe_;
    mutable std::mutex making_;
    mutable std::atomic<bool> ready_{true};
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Where sounds go: a sound card, or a recorder in headless runs.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // `volume` already includes the listener volume.
    virtual void PlayOneShot(const AudioClipPtr& clip, float volume) = 0;
    virtual void PlayMusic(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void PauseMusic() = 0;
};

// One-shot vibration: duration in milliseconds, amplitude 1..255.
class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    virtual void Vibrate(int milliseconds, int amplitude) = 0;
};

}  // namespace zumlo
