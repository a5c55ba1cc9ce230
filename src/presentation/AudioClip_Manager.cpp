/*
 * Plays the effect clips as one-shots on a single source. Each Play_ method reads the sound
 * switch, then either plays its clip at once or schedules an Invoke_ method by name. Both routes
 * end in PlaySingleSound, which drops the sound when no source is set.
 */
#include "presentation/AudioClip_Manager.h"

#include "platform/audio/AudioSource.h"
#include "platform/storage/PrefKeys.h"

namespace zumlo {

const InvokeMap* AudioClip_Manager::invokables() const {
    // Invoke finds its target by these strings, so they must match the names passed to it below.
    // The map is built on the first call and shared by all instances.
    static const InvokeMap m = MakeInvokeMap<AudioClip_Manager>({
        {"Invoke_slideShape_Sound", &AudioClip_Manager::Invoke_slideShape_Sound},
        {"Invoke_PlaceShape_Sound", &AudioClip_Manager::Invoke_PlaceShape_Sound},
    });
    return &m;
}

void AudioClip_Manager::Play_Btn_Sound() {
    if (PrefKeys::SoundOn()) PlaySingleSound(btn_Clip, kBtnVolume);
}

// The two delayed sounds check the switch when asked for; the delayed half plays regardless.
void AudioClip_Manager::Play_slideShape_Sound() {
    if (PrefKeys::SoundOn()) Invoke("Invoke_slideShape_Sound", kDelayedHalf);
}

void AudioClip_Manager::Invoke_slideShape_Sound() { PlaySingleSound(slideShape_Clip, kSlideShapeVolume); }

void AudioClip_Manager::Play_PickUpShape_Sound() {
    if (PrefKeys::SoundOn()) PlaySingleSound(pickUp_Clip, kPickUpVolume);
}

void AudioClip_Manager::Play_PlaceShape_Sound() {
    if (PrefKeys::SoundOn()) Invoke("Invoke_PlaceShape_Sound", kDelayedHalf);
}

void AudioClip_Manager::Invoke_PlaceShape_Sound() { PlaySingleSound(placeShape_Clip, kPlaceShapeVolume); }

void AudioClip_Manager::Play_PlaceError_Sound() {
    if (PrefKeys::SoundOn()) PlaySingleSound(placeError_Clip, kPlaceErrorVolume);
}

// Returns a reference to a member, so it is valid only as long as this component lives.
const AudioClipPtr& AudioClip_Manager::DeleteLineClipFor(int multiplier) const {
    switch (multiplier) {
        case 1: return deleteLine_Clip;
        case 2: return deleteLine_Clip1;
        case 3: return deleteLine_Clip2;
        case 4: return deleteLine_Clip3;
        // Also catches values below 1: a multiplier of 0 gives the same clip as 5 or 9.
        default: return deleteLine_Clip4;
    }
}

void AudioClip_Manager::Play_DeleteLine_Sound(int multiplier) {
    if (PrefKeys::SoundOn()) PlaySingleSound(DeleteLineClipFor(multiplier), kDeleteLineVolume);
}

void AudioClip_Manager::Play_GameOver_Sound() {
    if (PrefKeys::SoundOn()) PlaySingleSound(gameover_Clip, kGameOverVolume);
}

void AudioClip_Manager::Play_BestScore_Sound() {
    if (PrefKeys::SoundOn()) PlaySingleSound(BestScore_Clip, kBestScoreVolume);
}

void AudioClip_Manager::PlaySingleSound(const AudioClipPtr& sound, float _volume) {
    if (audioSource) audioSource->PlayOneShot(sound, _volume);
}

void AudioClip_Manager::PlaySingleSound(const AudioClipPtr& sound) {
    if (audioSource) audioSource->PlayOneShot(sound);
}

}  // namespace zumlo
