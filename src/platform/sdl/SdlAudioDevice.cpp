#include "platform/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/audio/ClipMaker.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zumlo {

namespace {
constexpr int kMusicVoice = 0;
constexpr int kVoices = 64;  // the music and 63 one-shots: one more at once would not be heard anyway
constexpr size_t kMaxRecorded = 4096;
// A sound asked for before its clip was made plays when the clip is there, unless that is so late that it
// would no longer belong to what the player did.
constexpr double kLatestStart = 0.3;
constexpr int kRate = 44100, kChannels = 2;
}  // namespace

// The clips are ours, all in one format (AudioClip): SDL's device is opened in that format and converts to
// whatever the sound card takes, and the callback below only adds the sounding voices together.
struct SdlAudioDevice::State {
    struct Voice {
        AudioClipPtr clip;  // keeps the samples alive while the callback reads them; let go on the game's thread
        const int16_t* samples = nullptr;
        size_t length = 0;  // in samples, a whole number of frames
        size_t at = 0;
        int volume = 0;
        bool loop = false, sounding = false, paused = false;
    };

    struct Waiting {
        AudioClipPtr clip;
        int volume;
        double asked;
    };

    bool tried = false, subsystem = false, leaveOpen = false;
    SDL_AudioDeviceID device = 0;
    std::vector<Waiting> waiting;
    std::string error;
    std::array<Voice, kVoices> voices;
    std::vector<int32_t> mix;

    ~State() {
        if (device && !leaveOpen) SDL_CloseAudioDevice(device);
        if (subsystem && !leaveOpen) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void Callback(void* user, Uint8* stream, int bytes) {
        auto& s = *static_cast<State*>(user);
        auto* out = reinterpret_cast<int16_t*>(stream);
        const size_t n = static_cast<size_t>(bytes) / sizeof(int16_t);
        if (s.mix.size() < n) s.mix.resize(n);  // the device asks for the size it was opened with: once at most
        std::fill_n(s.mix.begin(), n, 0);
        for (Voice& v : s.voices) {
            if (!v.sounding || v.paused) continue;
            for (size_t i = 0; i < n && v.sounding; ++i) {
                s.mix[i] += v.samples[v.at] * v.volume / kMaxVolume;
                if (++v.at == v.length) {
                    v.at = 0;
                    v.sounding = v.loop;
                }
            }
        }
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::clamp(s.mix[i], -32768, 32767));
    }

    // Voices that ended give their clips back here, on the game's thread, never in the callback.
    void LetGoOfEnded() {
        for (Voice& v : voices)
            if (!v.sounding && v.clip) v.clip.reset();
    }

    bool Start(int index, const AudioClipPtr& clip, int volume, bool loop) {
        const std::vector<int16_t>& samples = clip->Samples();
        const size_t length = samples.size() & ~static_cast<size_t>(kChannels - 1);
        if (length == 0) return false;
        Voice& v = voices[index];
        v.clip = clip;
        v.samples = samples.data();
        v.length = length;
        v.at = 0;
        v.volume = volume;
        v.loop = loop;
        v.paused = false;
        v.sounding = true;
        return true;
    }

    void StartOneShot(const AudioClipPtr& clip, int volume) {
        SDL_LockAudioDevice(device);
        LetGoOfEnded();
        for (int i = kMusicVoice + 1; i < kVoices; ++i)
            if (!voices[i].sounding) {
                Start(i, clip, volume, false);
                break;
            }
        SDL_UnlockAudioDevice(device);
    }
};

SdlAudioDevice::SdlAudioDevice(std::function<double()> clock)
    : state_(std::make_unique<State>()),
      clock_(clock ? std::move(clock) : std::function<double()>([] { return Time::timeAsDouble; })),
      recorder_(clock_) {
    recorder_.SetLimit(kMaxRecorded);
}

// The device opens with the first sound, not at start-up: an open device's thread wakes every few milliseconds
// even in silence, and a menu left alone plays nothing.
bool SdlAudioDevice::Open() const {
    State& s = *state_;
    if (s.tried) return s.device != 0;
    s.tried = true;
    s.subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (s.subsystem) {
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = kChannels;
        want.samples = 512;
        want.callback = &State::Callback;
        want.userdata = &s;
        SDL_AudioSpec have{};
        s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (s.device) SDL_PauseAudioDevice(s.device, 0);
    }
    if (!s.device) {
        s.error = SDL_GetError();
        if (s.error.empty()) s.error = "unknown error";
        Log::Warn("Sound off: " + s.error);
    }
    return s.device != 0;
}

SdlAudioDevice::~SdlAudioDevice() = default;

bool SdlAudioDevice::open() const { return Open(); }
const std::string& SdlAudioDevice::openError() const {
    Open();
    return state_->error;
}

size_t SdlAudioDevice::heldClips() const {
    State& s = *state_;
    if (!s.device) return 0;
    SDL_LockAudioDevice(s.device);
    s.LetGoOfEnded();
    std::vector<const AudioClip*> held;
    for (const State::Voice& v : s.voices)
        if (v.clip && std::find(held.begin(), held.end(), v.clip.get()) == held.end()) held.push_back(v.clip.get());
    SDL_UnlockAudioDevice(s.device);
    return held.size();
}

int SdlAudioDevice::playingOneShots() const {
    State& s = *state_;
    if (!s.device) return 0;
    int playing = 0;
    SDL_LockAudioDevice(s.device);
    for (int i = kMusicVoice + 1; i < kVoices; ++i) playing += s.voices[i].sounding ? 1 : 0;
    SDL_UnlockAudioDevice(s.device);
    return playing;
}

bool SdlAudioDevice::musicPlaying() const {
    State& s = *state_;
    if (!s.device) return false;
    SDL_LockAudioDevice(s.device);
    const bool playing = s.voices[kMusicVoice].sounding && !s.voices[kMusicVoice].paused;
    SDL_UnlockAudioDevice(s.device);
    return playing;
}

int SdlAudioDevice::MixerVolume(float volume) {
    if (!(volume > 0)) return 0;  // NaN too
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * kMaxVolume));
}

void SdlAudioDevice::PlayOneShot(const AudioClipPtr& clip, float volume) {
    recorder_.PlayOneShot(clip, volume);
    State& s = *state_;
    const int v = MixerVolume(volume);
    if (!clip || v == 0 || !Open()) return;
    // Without a thread to make it, a clip is made here, once, when it is first played.
    if (!clip->ready() && ClipMaker::kThreads) {
        ClipMaker::Hurry(clip);
        ClipMaker::StartWorker();
        s.waiting.push_back({clip, v, clock_()});
        waiting_.store(true);
        return;
    }
    s.StartOneShot(clip, v);
}

void SdlAudioDevice::Update() {
    State& s = *state_;
    if (s.waiting.empty()) return;
    const double now = clock_();
    std::vector<State::Waiting> still;
    for (State::Waiting& w : s.waiting) {
        if (w.clip->ready())
            s.StartOneShot(w.clip, w.volume);
        else if (now - w.asked <= kLatestStart)
            still.push_back(std::move(w));
    }
    s.waiting.swap(still);
    waiting_.store(!s.waiting.empty());
}

size_t SdlAudioDevice::waitingOneShots() const { return state_->waiting.size(); }

void SdlAudioDevice::LeaveOpenForExit() {
    State& s = *state_;
    s.waiting.clear();
    if (!s.device) return;
    // Closing the device waits for its thread to finish a period; the process ending frees it as well.
    SDL_LockAudioDevice(s.device);
    for (State::Voice& v : s.voices) v.sounding = false;
    SDL_UnlockAudioDevice(s.device);
    SDL_PauseAudioDevice(s.device, 1);
    s.leaveOpen = true;
}

void SdlAudioDevice::PlayMusic(const AudioClipPtr& clip, float volume, bool loop) {
    recorder_.PlayMusic(clip, volume, loop);
    State& s = *state_;
    if (!Open()) return;
    SDL_LockAudioDevice(s.device);
    s.voices[kMusicVoice].sounding = false;
    s.LetGoOfEnded();
    if (clip) s.Start(kMusicVoice, clip, MixerVolume(volume), loop);
    SDL_UnlockAudioDevice(s.device);
}

void SdlAudioDevice::StopMusic() {
    recorder_.StopMusic();
    State& s = *state_;
    if (!s.device) return;
    SDL_LockAudioDevice(s.device);
    s.voices[kMusicVoice].sounding = false;
    SDL_UnlockAudioDevice(s.device);
}

void SdlAudioDevice::PauseMusic() {
    recorder_.PauseMusic();
    State& s = *state_;
    if (!s.device) return;
    SDL_LockAudioDevice(s.device);
    s.voices[kMusicVoice].paused = true;
    SDL_UnlockAudioDevice(s.device);
}

}  // namespace zumlo
