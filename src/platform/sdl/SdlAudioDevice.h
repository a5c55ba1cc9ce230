#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/RecordingAudio.h"

namespace zumlo {

// Sound through SDL's audio device and a mixing callback of ours: one-shots on free voices, music on a voice
// of its own. Without an audio device it logs one line and stays silent; what the game asked to play is
// recorded either way.
class SdlAudioDevice : public AudioDevice {
public:
    // `clock` stamps the recording (seconds); by default the game clock.
    explicit SdlAudioDevice(std::function<double()> clock = {});
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void PlayOneShot(const AudioClipPtr& clip, float volume) override;
    void PlayMusic(const AudioClipPtr& clip, float volume, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;

    // Starts the one-shots whose clips were not made yet when asked for and are now; drops those asked for
    // too long ago. The frame loop calls it every frame.
    void Update();
    size_t waitingOneShots() const;
    // True while some one-shot waits for its clip (read from any thread).
    bool waiting() const { return waiting_.load(); }
    // For the end of the process: silences the device and leaves closing it to the system, which does not
    // make the exit wait for the device's thread.
    void LeaveOpenForExit();

    // True when a sound device was opened and sounds are really heard (asking opens it).
    bool open() const;
    const std::string& openError() const;
    // Sounds the game asked for, in order (the most recent few thousand).
    const RecordingAudio& recorder() const { return recorder_; }
    // Distinct clips the voices hold (those sounding, or ended and not yet let go), and one-shots sounding now.
    size_t heldClips() const;
    int playingOneShots() const;
    bool musicPlaying() const;

    // Mixer volume (0..kMaxVolume) for a game volume (0..1).
    static constexpr int kMaxVolume = 128;
    static int MixerVolume(float volume);

private:
    bool Open() const;
    struct State;
    std::unique_ptr<State> state_;
    std::function<double()> clock_;
    RecordingAudio recorder_;
    std::atomic<bool> waiting_{false};
};

}  // namespace zumlo
