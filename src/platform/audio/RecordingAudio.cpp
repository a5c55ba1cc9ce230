/*
 * Logs one-shot sounds and tracks the state of a single piece of music instead of playing
 * anything.
 */
#include "platform/audio/RecordingAudio.h"

namespace zumlo {

// With a limit of 100, a call that finds 100 entries drops the oldest 50, then adds its own,
// leaving 51.
void RecordingAudio::PlayOneShot(const AudioClipPtr& clip, float volume) {
    // Dropping the older half at once keeps the cost per sound constant.
    if (limit_ > 0 && played_.size() >= limit_)
        played_.erase(played_.begin(), played_.begin() + static_cast<long>(played_.size() - limit_ / 2));
    played_.push_back({clip ? clip->name : std::string(), volume, clock_()});
}

void RecordingAudio::PlayMusic(const AudioClipPtr& clip, float volume, bool loop) {
    musicClip_ = clip ? clip->name : std::string();
    musicVolume_ = volume;
    musicLoop_ = loop;
    musicPlaying_ = clip != nullptr;
}

// Clip name, volume and loop flag stay readable after a stop or pause.
void RecordingAudio::StopMusic() { musicPlaying_ = false; }
void RecordingAudio::PauseMusic() { musicPlaying_ = false; }

}  // namespace zumlo
