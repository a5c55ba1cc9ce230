#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zumlo::Synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float Oscillate(Wave wave, float phase) {  // phase in turns, 0..1
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Triangle: return 1.0f - 4.0f * std::fabs(phase - 0.5f);
        // A rounded square: the hard edges of a true square sound harsh at these volumes.
        case Wave::Square: return std::tanh(4.0f * std::sin(kTwoPi * phase)) * 0.8f;
        case Wave::Saw: return 2.0f * phase - 1.0f;
    }
    return 0;
}

// A fixed white-noise pattern (xorshift), the same on every run.
struct NoiseSource {
    uint32_t state = 0x9E3779B9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// The flag of the innermost StopWhen on this thread, if any.
thread_local const std::atomic<bool>* stopFlag = nullptr;

// Every so many samples the loops look whether they are to give up: often enough to stop within a few
// microseconds, seldom enough to cost nothing.
constexpr size_t kStopCheckMask = 511;

void ThrowIfStopped() {
    if (stopFlag && stopFlag->load(std::memory_order_relaxed)) throw Stopped{};
}

size_t Index(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kRate); }

}  // namespace

StopWhen::StopWhen(const std::atomic<bool>& flag) : outer_(stopFlag) { stopFlag = &flag; }
StopWhen::~StopWhen() { stopFlag = outer_; }

float Level(const Envelope& env, float t, float duration) {
    if (t < 0 || t > duration) return 0;
    float level = env.decay > 0 ? std::exp(-env.decay * t) : 1.0f;
    if (env.attack > 0 && t < env.attack) level *= t / env.attack;
    const float untilEnd = duration - t;
    if (env.release > 0 && untilEnd < env.release) level *= untilEnd / env.release;
    return level;
}

void Add(Buffer& buf, const Tone& tone) {
    const size_t from = Index(tone.start);
    const size_t to = std::min(buf.samples.size(), Index(tone.start + tone.duration));
    const float ratio = tone.freqFrom > 0 ? tone.freqTo / tone.freqFrom : 1.0f;
    float phase = 0;
    for (size_t i = from; i < to; ++i) {
        if (((i - from) & kStopCheckMask) == 0) ThrowIfStopped();
        const float t = static_cast<float>(i - from) / kRate;
        const float progress = tone.duration > 0 ? t / tone.duration : 0;
        float freq = tone.freqFrom * std::pow(ratio, progress);
        if (tone.vibratoHz > 0) freq *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        buf.samples[i] += tone.amplitude * Level(tone.env, t, tone.duration) * Oscillate(tone.wave, phase);
        phase += freq / kRate;
        phase -= std::floor(phase);
    }
}

void AddBell(Buffer& buf, float start, float freq, float amplitude, float length) {
    // Partials of a small struck bar: ratio, relative level, how much faster it dies away.
    struct Partial {
        float ratio, level, speed;
    };
    static constexpr Partial partials[] = {
        {1.0f, 1.0f, 1.0f}, {2.0f, 0.45f, 1.8f}, {3.01f, 0.22f, 2.8f}, {4.17f, 0.10f, 4.0f}};
    for (const auto& p : partials) {
        Tone t;
        t.start = start;
        t.duration = length;
        t.freqFrom = t.freqTo = freq * p.ratio;
        t.amplitude = amplitude * p.level;
        t.env = {0.002f, 4.0f * p.speed / length, 0.03f};
        Add(buf, t);
    }
}

void Add(Buffer& buf, const Noise& noise) {
    const size_t from = Index(noise.start);
    const size_t to = std::min(buf.samples.size(), Index(noise.start + noise.duration));
    NoiseSource src;
    float low = 0;
    const float ratio = noise.cutoffFrom > 0 ? noise.cutoffTo / noise.cutoffFrom : 1.0f;
    for (size_t i = from; i < to; ++i) {
        if (((i - from) & kStopCheckMask) == 0) ThrowIfStopped();
        const float t = static_cast<float>(i - from) / kRate;
        const float progress = noise.duration > 0 ? t / noise.duration : 0;
        const float cutoff = noise.cutoffFrom * std::pow(ratio, progress);
        const float a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
        const float white = src.next();
        low += a * (white - low);
        const float v = noise.highPass ? white - low : low;
        buf.samples[i] += noise.amplitude * Level(noise.env, t, noise.duration) * v;
    }
}

AudioClipPtr ToClip(const std::string& name, Buffer buf, float peak, float width) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples = ToSamples(std::move(buf), peak, width);
    return clip;
}

std::vector<int16_t> ToSamples(Buffer buf, float peak, float width) {
    ThrowIfStopped();
    auto& s = buf.samples;
    // Low-passed noise carries a little offset; a gentle DC blocker (corner about 35 Hz) takes it out.
    float prevIn = 0, prevOut = 0;
    for (float& v : s) {
        const float out = v - prevIn + 0.995f * prevOut;
        prevIn = v;
        prevOut = out;
        v = out;
    }
    // Normalise, then fade the tail so the clip never ends on a click.
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::fabs(v));
    const float gain = loudest > 0 ? peak / loudest : 0;
    const size_t fade = std::min<size_t>(s.size(), kRate / 200);
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);

    std::vector<int16_t> out(s.size() * 2);
    // A few samples of delay on one side give a touch of width without changing the sound.
    const size_t offset = static_cast<size_t>(width * 0.0006f * kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float l = s[i] * gain;
        const float r = (i >= offset ? s[i - offset] : 0.0f) * gain;
        out[2 * i] = static_cast<int16_t>(std::lround(std::clamp(l, -1.0f, 1.0f) * 32767.0f));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(r, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

}  // namespace zumlo::Synth
