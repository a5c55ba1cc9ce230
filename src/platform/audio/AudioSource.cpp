/*
 * Passes play, stop and pause requests to the shared output device, and does nothing while none is
 * set.
 */
#include "platform/audio/AudioSource.h"

namespace zumlo {

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    // With volume 0.5, scale 0.5 and listener volume 1, the device gets 0.25.
    if (device_ && c) device_->PlayOneShot(c, volume * volumeScale * AudioListener::volume);
}

void AudioSource::Play() {
    if (device_ && clip) device_->PlayMusic(clip, volume * AudioListener::volume, loop);
}

void AudioSource::Stop() {
    if (device_) device_->StopMusic();
}

void AudioSource::Pause() {
    if (device_) device_->PauseMusic();
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

}  // namespace zumlo
