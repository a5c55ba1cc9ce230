#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace zumlo {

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

}  // namespace zumlo
