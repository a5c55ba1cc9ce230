/*
 * A component that plays clips through one device pointer shared by all sources; until that is
 * set, its calls have no effect.
 */
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace zumlo {

// The global listener volume, 0..1; it scales every sound played.
struct AudioListener {
    static inline float volume = 1;
};

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioClipPtr clip;
    float volume = 1;
    bool playOnAwake = false;
    bool loop = false;

    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void Play();
    void Stop();
    void Pause();
    void Awake() override;

    static void SetDevice(AudioDevice* device) { device_ = device; }
    static AudioDevice* device() { return device_; }

private:
    // Not owned: Engine sets it when built and clears it when destroyed.
    static inline AudioDevice* device_ = nullptr;
};

}  // namespace zumlo
