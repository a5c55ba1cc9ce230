#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace zumlo {

class AudioSource;

// A static wrapper around the audio source on its own object, for music. The game itself plays none.
class AudioManager : public SharedBehaviour<AudioManager, ClaimAt::Start> {
public:
    static inline AudioManager* instance = nullptr;

    void Start() override;

    static void SetClip(const AudioClipPtr& clip);
    static void PlaySingleSound(const AudioClipPtr& sound);
    static void PlaySingleSound(const AudioClipPtr& sound, float _volume);
    static void PlayMusic();
    static void StopMusic();
    static void PauseMusic();
    static void SetVolume(float volume);  // clamped to 0..1

private:
    static AudioSource* source();
};

}  // namespace zumlo
