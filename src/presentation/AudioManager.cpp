/*
 * Passes static music calls to the AudioSource on the current instance's object. source() looks it
 * up afresh for each call, so no pointer is kept that could go stale, and with no instance or no
 * AudioSource the call does nothing.
 */
#include "presentation/AudioManager.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace zumlo {

void AudioManager::Start() {
    if (auto* s = gameObject()->GetComponent<AudioSource>()) s->playOnAwake = false;
}

AudioSource* AudioManager::source() { return instance ? instance->gameObject()->GetComponent<AudioSource>() : nullptr; }

void AudioManager::SetClip(const AudioClipPtr& clip) {
    if (auto* s = source()) s->clip = clip;
}

void AudioManager::PlaySingleSound(const AudioClipPtr& sound) {
    if (auto* s = source()) s->PlayOneShot(sound);
}

void AudioManager::PlaySingleSound(const AudioClipPtr& sound, float _volume) {
    if (auto* s = source()) s->PlayOneShot(sound, _volume);
}

void AudioManager::PlayMusic() {
    if (auto* s = source()) s->Play();
}

void AudioManager::StopMusic() {
    if (auto* s = source()) s->Stop();
}

void AudioManager::PauseMusic() {
    if (auto* s = source()) s->Pause();
}

void AudioManager::SetVolume(float volume) {
    // A volume of 1.5 is stored as 1, and -0.2 as 0.
    if (auto* s = source()) s->volume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace zumlo
