#pragma once
// A small additive synthesizer: the game's sound effects are made in code, not loaded from files.
// Sounds are built on a mono float buffer at 44100 Hz and turned into stereo 16-bit clips at the end.
#include <atomic>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace zumlo::Synth {

inline constexpr int kRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

// Attack and release in seconds; the level between them falls exponentially with `decay` (1/s, 0 = flat).
struct Envelope {
    float attack = 0.005f;
    float decay = 0;
    float release = 0.02f;
};

struct Buffer {
    std::vector<float> samples;
    explicit Buffer(float seconds) : samples(static_cast<size_t>(seconds * kRate + 0.5f), 0.0f) {}
    float seconds() const { return static_cast<float>(samples.size()) / kRate; }
};

// One oscillator note, its pitch gliding exponentially from `freqFrom` to `freqTo` over `duration`.
// `vibratoHz`/`vibratoDepth` (a fraction of the pitch) wobble it.
struct Tone {
    float start = 0, duration = 0.1f;
    float freqFrom = 440, freqTo = 440;
    float amplitude = 0.5f;
    Wave wave = Wave::Sine;
    Envelope env;
    float vibratoHz = 0, vibratoDepth = 0;
};
void Add(Buffer& buf, const Tone& tone);

// A bell: a sine with inharmonic partials that die away faster than the fundamental.
void AddBell(Buffer& buf, float start, float freq, float amplitude, float length);

// Noise through a one-pole low-pass whose corner glides from `cutoffFrom` to `cutoffTo` (Hz).
// The noise is a fixed pattern, so every clip comes out the same on every run.
struct Noise {
    float start = 0, duration = 0.1f;
    float amplitude = 0.3f;
    float cutoffFrom = 4000, cutoffTo = 4000;
    Envelope env;
    bool highPass = false;  // keep what lies above the corner instead
};
void Add(Buffer& buf, const Noise& noise);

// Envelope level at time `t` of a note of `duration`.
float Level(const Envelope& env, float t, float duration);

// Scales the buffer so its loudest sample reaches `peak`, fades the last few milliseconds, and makes a
// stereo clip. `width` (0..1) spreads it a little between the two channels.
AudioClipPtr ToClip(const std::string& name, Buffer buf, float peak = 0.9f, float width = 0.0f);
// The same samples, for a clip that is made later (AudioClip's recipe).
std::vector<int16_t> ToSamples(Buffer buf, float peak = 0.9f, float width = 0.0f);

// Making a sound can be given up half way (the sound worker when the game ends). While a StopWhen lives on a
// thread, the synthesis there looks at its flag every few hundred samples and, once the flag is up, throws
// Stopped out of whatever it was making: a clip's recipe then ends without samples, so nothing half-made is ever
// kept. Other threads are not affected.
struct Stopped {};
class StopWhen {
public:
    explicit StopWhen(const std::atomic<bool>& flag);
    ~StopWhen();
    StopWhen(const StopWhen&) = delete;
    StopWhen& operator=(const StopWhen&) = delete;

private:
    const std::atomic<bool>* outer_;
};

// Frequency of a note: semitones from A4 (440 Hz).
float Note(int semitonesFromA4);

}  // namespace zumlo::Synth
