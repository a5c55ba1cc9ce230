#include "platform/sdl/SdlAudioDevice.h"

#include "platform/sdl/SdlApi.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/ClipMaker.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdl/AudioConvert.h"

namespace zumlo {

namespace {
constexpr int kMusicChannel = 0;
constexpr int kStartChannels = 16, kMaxChannels = 64;
constexpr size_t kMaxChunks = 64;
constexpr size_t kMaxRecorded = 4096;
// A sound asked for before its clip was made plays when the clip is there, unless that is so late that it
// would no longer belong to what the player did.
constexpr double kLatestStart = 0.3;
}  // namespace

struct SdlAudioDevice::State {
    struct Entry {
        AudioClipPtr clip;             // keeps the samples alive while the mixer reads them
        std::vector<Uint8> converted;  // the samples in the device's format, when it is not the clip's
        Mix_Chunk* chunk = nullptr;
        uint64_t lastUse = 0;
    };

    struct Waiting {
        AudioClipPtr clip;
        int volume;
        double asked;
    };

    bool tried = false, subsystem = false, open = false, leaveOpen = false;
    std::vector<Waiting> waiting;
    std::string error;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    std::unordered_map<const AudioClip*, Entry> chunks;
    uint64_t uses = 0;

    ~State() {
        if (open) {
            Mix_HaltChannel(-1);
            for (auto& [clip, e] : chunks) Mix_FreeChunk(e.chunk);
            chunks.clear();
            if (!leaveOpen) Mix_CloseAudio();
        }
        if (subsystem && !leaveOpen) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Start(const AudioClipPtr& clip, int volume) {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return;
        const int ch = FreeChannel();
        if (ch < 0) return;  // that many sounds at once: one more would not be heard anyway
        Mix_Volume(ch, volume);
        Mix_PlayChannel(ch, chunk, 0);
    }

    bool Playing(const Mix_Chunk* chunk) const {
        const int n = Mix_AllocateChannels(-1);
        for (int ch = 0; ch < n; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
        return false;
    }

    void EvictOne() {
        auto victim = chunks.end();
        for (auto it = chunks.begin(); it != chunks.end(); ++it)
            if (!Playing(it->second.chunk) && (victim == chunks.end() || it->second.lastUse < victim->second.lastUse))
                victim = it;
        if (victim == chunks.end()) return;  // all of them are sounding: grow for now
        Mix_FreeChunk(victim->second.chunk);
        chunks.erase(victim);
    }

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
        if (auto it = chunks.find(clip.get()); it != chunks.end()) {
            it->second.lastUse = ++uses;
            return it->second.chunk;
        }
        if (chunks.size() >= kMaxChunks) EvictOne();
        Entry e;
        e.clip = clip;
        bool same = false;
        const std::vector<int16_t>& samples = clip->Samples();
        if (!sdl::ConvertClipSamples(samples, format, channels, frequency, e.converted, same)) return nullptr;
        Uint8* data = e.converted.data();
        Uint32 bytes = static_cast<Uint32>(e.converted.size());
        if (same) {
            data = reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data()));
            bytes = static_cast<Uint32>((samples.size() & ~static_cast<size_t>(1)) * sizeof(int16_t));
        }
        e.chunk = Mix_QuickLoad_RAW(data, bytes);
        if (!e.chunk) return nullptr;
        e.lastUse = ++uses;
        // The entry's vector moves into the map without reallocating, so the chunk's pointer stays valid.
        return chunks.emplace(clip.get(), std::move(e)).first->second.chunk;
    }

    // A channel that is silent, with its volume set before it starts (no burst at the old volume).
    int FreeChannel() {
        int n = Mix_AllocateChannels(-1);
        for (int ch = kMusicChannel + 1; ch < n; ++ch)
            if (!Mix_Playing(ch)) return ch;
        if (n >= kMaxChannels) return -1;
        Mix_AllocateChannels(std::min(n * 2, kMaxChannels));
        return n;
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
    if (s.tried) return s.open;
    s.tried = true;
    s.subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!s.subsystem) {
        s.error = SDL_GetError();
    } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
        s.error = Mix_GetError();
    } else {
        s.open = true;
        Mix_QuerySpec(&s.frequency, &s.format, &s.channels);
        Mix_AllocateChannels(kStartChannels);
        Mix_ReserveChannels(kMusicChannel + 1);
    }
    if (!s.open) {
        if (s.error.empty()) s.error = "unknown error";
        Log::Warn("Sound off: " + s.error);
    }
    return s.open;
}

SdlAudioDevice::~SdlAudioDevice() = default;

bool SdlAudioDevice::open() const { return Open(); }
const std::string& SdlAudioDevice::openError() const {
    Open();
    return state_->error;
}
size_t SdlAudioDevice::cachedClips() const { return state_->chunks.size(); }

int SdlAudioDevice::playingOneShots() const {
    if (!state_->open) return 0;
    int playing = 0;
    const int n = Mix_AllocateChannels(-1);
    for (int ch = kMusicChannel + 1; ch < n; ++ch) playing += Mix_Playing(ch) ? 1 : 0;
    return playing;
}

bool SdlAudioDevice::musicPlaying() const {
    return state_->open && Mix_Playing(kMusicChannel) && !Mix_Paused(kMusicChannel);
}

int SdlAudioDevice::MixerVolume(float volume) {
    if (!(volume > 0)) return 0;  // NaN too
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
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
    s.Start(clip, v);
}

void SdlAudioDevice::Update() {
    State& s = *state_;
    if (s.waiting.empty()) return;
    const double now = clock_();
    std::vector<State::Waiting> still;
    for (State::Waiting& w : s.waiting) {
        if (w.clip->ready())
            s.Start(w.clip, w.volume);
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
    if (!s.open) return;
    // Closing the device waits for its thread to finish a period; the process ending frees it as well.
    Mix_HaltChannel(-1);
    Mix_Pause(-1);
    SDL_PauseAudio(1);
    s.leaveOpen = true;
}

void SdlAudioDevice::PlayMusic(const AudioClipPtr& clip, float volume, bool loop) {
    recorder_.PlayMusic(clip, volume, loop);
    State& s = *state_;
    if (!Open()) return;
    Mix_HaltChannel(kMusicChannel);
    if (!clip) return;
    Mix_Chunk* chunk = s.ChunkFor(clip);
    if (!chunk) return;
    Mix_Volume(kMusicChannel, MixerVolume(volume));
    Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlAudioDevice::StopMusic() {
    recorder_.StopMusic();
    if (state_->open) Mix_HaltChannel(kMusicChannel);
}

void SdlAudioDevice::PauseMusic() {
    recorder_.PauseMusic();
    if (state_->open) Mix_Pause(kMusicChannel);
}

}  // namespace zumlo
