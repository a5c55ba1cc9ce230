#include "presentation/GameSounds.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/audio/ClipMaker.h"
#include "platform/audio/Synth.h"

namespace zumlo::GameSounds {

using namespace Synth;

namespace {

std::vector<int16_t> MakeClick() {
    Buffer b(0.07f);
    Add(b, Tone{0, 0.06f, 1650, 1400, 0.6f, Wave::Sine, {0.001f, 70, 0.01f}});
    Add(b, Tone{0, 0.04f, 3300, 2800, 0.12f, Wave::Sine, {0.001f, 120, 0.01f}});
    Add(b, Noise{0, 0.012f, 0.25f, 6000, 3000, {0.0005f, 300, 0.004f}, true});
    return ToSamples(std::move(b), 0.8f);
}

std::vector<int16_t> MakeSlide() {
    // A soft whoosh whose colour rises, with three quick ticks as the shapes settle. It comes with nearly
    // every move, right after the knock of the placed shape, so it is kept well below the knock.
    Buffer b(0.42f);
    Add(b, Noise{0, 0.36f, 0.8f, 500, 3500, {0.08f, 3, 0.18f}});
    for (int i = 0; i < 3; ++i)
        Add(b, Tone{0.22f + 0.045f * i,
                    0.05f,
                    Note(10 + 2 * i) * 2,
                    Note(10 + 2 * i) * 2,
                    0.1f,
                    Wave::Sine,
                    {0.001f, 60, 0.01f}});
    return ToSamples(std::move(b), 0.095f, 1);
}

std::vector<int16_t> MakePickUp() {
    Buffer b(0.11f);
    Add(b, Tone{0, 0.1f, 520, 980, 0.6f, Wave::Sine, {0.004f, 18, 0.03f}});
    Add(b, Tone{0, 0.1f, 1040, 1960, 0.12f, Wave::Triangle, {0.004f, 30, 0.03f}});
    return ToSamples(std::move(b), 0.8f);
}

std::vector<int16_t> MakePlace() {
    // A wooden knock: a body that drops in pitch, a brighter knock and a tiny tap of noise. It plays quietly,
    // so it is dense: the body starts just after the knock (their peaks do not pile up), dies away slowly
    // enough to carry, and sits high enough for a phone's speaker.
    Buffer b(0.11f);
    Add(b, Tone{0.003f, 0.1f, 320, 200, 0.7f, Wave::Sine, {0.003f, 18, 0.035f}});
    Add(b, Tone{0.003f, 0.1f, 640, 400, 0.12f, Wave::Sine, {0.003f, 30, 0.035f}});
    Add(b, Tone{0, 0.05f, 900, 760, 0.2f, Wave::Triangle, {0.001f, 70, 0.01f}});
    Add(b, Noise{0, 0.018f, 0.15f, 2500, 900, {0.0005f, 150, 0.005f}});
    return ToSamples(std::move(b), 0.97f);
}

std::vector<int16_t> MakeError() {
    // Two short low buzzes, rounded and with a little wobble so they read as "no" without grating.
    Buffer b(0.3f);
    for (int i = 0; i < 2; ++i)
        Add(b, Tone{0.13f * i, 0.11f, 150, 138, 0.5f, Wave::Square, {0.004f, 6, 0.03f}, 30, 0.02f});
    Add(b, Tone{0, 0.24f, 75, 70, 0.3f, Wave::Sine, {0.004f, 4, 0.05f}});
    return ToSamples(std::move(b), 0.75f);
}

std::vector<int16_t> MakeGameOver() {
    // Four notes falling through a minor triad, the last one sliding down and fading.
    Buffer b(1.5f);
    const std::array<int, 4> notes{-2, -6, -9, -14};  // G4 Eb4 C4 G3
    for (size_t i = 0; i < notes.size(); ++i) {
        const float start = 0.22f * static_cast<float>(i);
        const bool last = i + 1 == notes.size();
        const float f = Note(notes[i]);
        const float len = last ? 0.8f : 0.26f;
        Add(b, Tone{start,
                    len,
                    f,
                    last ? f * 0.84f : f,
                    0.55f,
                    Wave::Triangle,
                    {0.01f, last ? 2.5f : 5.0f, 0.08f},
                    5,
                    last ? 0.006f : 0});
        Add(b, Tone{start,
                    len,
                    f * 0.5f,
                    (last ? f * 0.84f : f) * 0.5f,
                    0.3f,
                    Wave::Sine,
                    {0.01f, last ? 2.5f : 5.0f, 0.08f}});
    }
    return ToSamples(std::move(b), 0.85f, 1);
}

std::vector<int16_t> MakeLineClear(int step) {
    // A bright bell and its fifth, a major pentatonic step higher for each level of the combo,
    // with a sparkle on top that grows with the combo.
    static const std::array<int, 5> roots{3, 5, 7, 10, 12};  // C5 D5 E5 G5 A5
    const int k = std::clamp(step, 0, 4);
    Buffer b(0.75f);
    const float root = Note(roots[static_cast<size_t>(k)]);
    AddBell(b, 0, root, 0.5f, 0.7f);
    AddBell(b, 0.06f, root * 1.5f, 0.32f, 0.6f);
    for (int i = 0; i <= k; ++i)
        Add(b, Tone{0.1f + 0.035f * i,
                    0.12f,
                    root * 4 * (1 + 0.125f * i),
                    root * 4 * (1 + 0.125f * i),
                    0.05f,
                    Wave::Sine,
                    {0.002f, 25, 0.03f}});
    return ToSamples(std::move(b), 0.85f, 1);
}

std::vector<int16_t> MakeBestScore() {
    // A quick rising arpeggio into a held major chord with a little shimmer.
    Buffer b(1.4f);
    const std::array<int, 4> run{3, 7, 10, 15};  // C5 E5 G5 C6
    for (size_t i = 0; i < run.size(); ++i) {
        const float f = Note(run[i]);
        const float start = 0.1f * static_cast<float>(i);
        Add(b, Tone{start, 0.16f, f, f, 0.4f, Wave::Triangle, {0.004f, 8, 0.04f}});
        Add(b, Tone{start, 0.16f, f * 2, f * 2, 0.08f, Wave::Square, {0.004f, 14, 0.04f}});
    }
    for (int n : {3, 7, 10, 15}) {
        const float f = Note(n);
        Add(b, Tone{0.42f, 0.95f, f, f, 0.26f, Wave::Triangle, {0.01f, 2.2f, 0.25f}, 5.5f, 0.004f});
        Add(b, Tone{0.42f, 0.95f, f * 2, f * 2, 0.05f, Wave::Sine, {0.01f, 3.0f, 0.25f}});
    }
    AddBell(b, 0.42f, Note(27), 0.12f, 0.9f);  // C7 sparkle
    return ToSamples(std::move(b), 0.85f, 1);
}

// Made on the sound worker once the first frame is shown, or when first played, whichever comes first.
AudioClipPtr Later(const char* name, AudioClip::Recipe recipe) {
    auto clip = std::make_shared<const AudioClip>(name, std::move(recipe));
    ClipMaker::Queue(clip);
    return clip;
}

}  // namespace

AudioClipPtr Click() {
    static const AudioClipPtr c = Later("btn_Clip", MakeClick);
    return c;
}
AudioClipPtr Slide() {
    static const AudioClipPtr c = Later("slideShape_Clip", MakeSlide);
    return c;
}
AudioClipPtr PickUp() {
    static const AudioClipPtr c = Later("pickUp_Clip", MakePickUp);
    return c;
}
AudioClipPtr Place() {
    static const AudioClipPtr c = Later("placeShape_Clip", MakePlace);
    return c;
}
AudioClipPtr Error() {
    static const AudioClipPtr c = Later("placeError_Clip", MakeError);
    return c;
}
AudioClipPtr GameOver() {
    static const AudioClipPtr c = Later("gameover_Clip", MakeGameOver);
    return c;
}
AudioClipPtr BestScore() {
    static const AudioClipPtr c = Later("BestScore_Clip", MakeBestScore);
    return c;
}
AudioClipPtr LineClear(int step) {
    static const std::array<AudioClipPtr, 5> clips{Later("deleteLine_Clip", [] { return MakeLineClear(0); }),
                                                   Later("deleteLine_Clip1", [] { return MakeLineClear(1); }),
                                                   Later("deleteLine_Clip2", [] { return MakeLineClear(2); }),
                                                   Later("deleteLine_Clip3", [] { return MakeLineClear(3); }),
                                                   Later("deleteLine_Clip4", [] { return MakeLineClear(4); })};
    return clips[static_cast<size_t>(std::clamp(step, 0, 4))];
}

}  // namespace zumlo::GameSounds
