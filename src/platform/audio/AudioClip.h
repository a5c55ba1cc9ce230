#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zumlo {

// A sound in memory: signed 16-bit samples, interleaved stereo, 44100 Hz.
struct AudioClip {
    std::string name;
    std::vector<int16_t> samples;
    float length() const { return static_cast<float>(samples.size()) / 2.0f / 44100.0f; }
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
