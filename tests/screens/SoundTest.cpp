/*
 * Checks which clip each sound operation hands to the audio device, at what volume and when, and
 * what the generated clips contain. The fixture runs a game whose backend records the sounds
 * played; a test notes how many there are, acts, and then judges the entries added since.
 * Operations marked delayed show up after the game has been stepped, the others at once. The
 * SoundClips tests need no running game and read samples straight from GameSounds and Synth. The
 * last test drives the separate music manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "Helpers.h"
#include "platform/audio/Synth.h"
#include "platform/core/Random.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/AudioManager.h"
#include "presentation/GameSounds.h"

namespace zumlo {
namespace {

using screens_test::ClipsSince;
using screens_test::Options;

struct Played {
    std::string clip;
    float volume;
};

// Every sound operation with the clip and the volume it must play at.
struct SoundCase {
    const char* what;
    std::function<void(AudioClip_Manager&)> play;
    const char* clip;
    float volume;
    bool delayed;
};

// Counts 1 to 5 each have a clip of their own; 7, 0 and -3 must land on the clip for 5, so a count
// outside the range still gives a sound.
std::vector<SoundCase> SoundCases() {
    return {
        {"button", [](AudioClip_Manager& a) { a.Play_Btn_Sound(); }, "btn_Clip", 0.1f, false},
        {"slide", [](AudioClip_Manager& a) { a.Play_slideShape_Sound(); }, "slideShape_Clip", 0.5f, true},
        {"pick up", [](AudioClip_Manager& a) { a.Play_PickUpShape_Sound(); }, "pickUp_Clip", 0.07f, false},
        {"place", [](AudioClip_Manager& a) { a.Play_PlaceShape_Sound(); }, "placeShape_Clip", 0.05f, true},
        {"error", [](AudioClip_Manager& a) { a.Play_PlaceError_Sound(); }, "placeError_Clip", 0.15f, false},
        {"game over", [](AudioClip_Manager& a) { a.Play_GameOver_Sound(); }, "gameover_Clip", 0.4f, false},
        {"best score", [](AudioClip_Manager& a) { a.Play_BestScore_Sound(); }, "BestScore_Clip", 0.2f, false},
        {"line x1", [](AudioClip_Manager& a) { a.Play_DeleteLine_Sound(1); }, "deleteLine_Clip", 0.2f, false},
        {"line x2", [](AudioClip_Manager& a) { a.Play_DeleteLine_Sound(2); }, "deleteLine_Clip1", 0.2f, false},
        {"line x3", [](AudioClip_Manager& a) { a.Play_DeleteLine_Sound(3); }, "deleteLine_Clip2", 0.2f, false},
        {"line x4", [](AudioClip_Manager& a) { a.Play_DeleteLine_Sound(4); }, "deleteLine_Clip3", 0.2f, false},
        {"line x5", [](AudioClip_Manager& a) { a.Play_DeleteLine_Sound(5); }, "deleteLine_Clip4", 0.2f, false},
        {"line x7", [](AudioClip_Manager& a) { a.Play_DeleteLine_Sound(7); }, "deleteLine_Clip4", 0.2f, false},
        {"line x0", [](AudioClip_Manager& a) { a.Play_DeleteLine_Sound(0); }, "deleteLine_Clip4", 0.2f, false},
        {"line x-3", [](AudioClip_Manager& a) { a.Play_DeleteLine_Sound(-3); }, "deleteLine_Clip4", 0.2f, false},
    };
}

class Sound : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so the tests use audio without
    // checking it again.
    void SetUp() override {
        r = std::make_unique<GameRunner>(Options());
        r->Step(2);
        audio = AudioClip_Manager::_instance;
        ASSERT_NE(audio, nullptr);
    }
    // Copies the entries recorded at index from and later. With from taken as the list's size
    // before an action, an empty result means the action has played nothing so far.
    std::vector<Played> PlayedSince(size_t from) {
        std::vector<Played> out;
        const auto& p = r->backend().playedSounds();
        for (size_t i = from; i < p.size(); ++i) out.push_back({p[i].clip, p[i].volume});
        return out;
    }
    std::unique_ptr<GameRunner> r;
    AudioClip_Manager* audio = nullptr;
};

TEST_F(Sound, EachOperationPlaysItsClipAtItsVolumeAndOnlyTheDelayedOnesWait) {
    for (const auto& c : SoundCases()) {
        SCOPED_TRACE(c.what);
        const size_t from = r->backend().playedSounds().size();
        c.play(*audio);
        // Counted before the game is stepped: "slide" must show 0 here and 1 after the steps,
        // "button" 1 both times, which also rules out a second play later.
        EXPECT_EQ(PlayedSince(from).size(), c.delayed ? 0u : 1u) << "played at once";
        r->Step(2);  // 0.01 s is within the next frame
        const auto played = PlayedSince(from);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].clip, c.clip);
        EXPECT_FLOAT_EQ(played[0].volume, c.volume);
    }
}

TEST_F(Sound, NothingPlaysWithSoundOff) {
    PrefKeys::Set(PrefKeys::Volume, 0);
    const size_t from = r->backend().playedSounds().size();
    for (const auto& c : SoundCases()) c.play(*audio);
    // Ten times the 0.01 s delay, so a delayed clip that got past the setting would have been
    // recorded by now.
    r->Wait(0.1f);
    EXPECT_TRUE(PlayedSince(from).empty());

    // Any value but 1 is off.
    PrefKeys::Set(PrefKeys::Volume, 2);
    audio->Play_Btn_Sound();
    EXPECT_TRUE(PlayedSince(from).empty());
}

TEST_F(Sound, DelayedHalfRequestedWhileOnStillPlaysAfterSwitchingOff) {
    const size_t from = r->backend().playedSounds().size();
    audio->Play_slideShape_Sound();
    audio->Play_PlaceShape_Sound();
    // The switch falls between the request and the delayed play. The setting is judged at the
    // request, so both clips still come, in the order asked for.
    PrefKeys::Set(PrefKeys::Volume, 0);
    r->Step(2);
    EXPECT_EQ(ClipsSince(*r, from), (std::vector<std::string>{"slideShape_Clip", "placeShape_Clip"}));
}

TEST_F(Sound, QuickSuccessionOverlaps) {
    const size_t from = r->backend().playedSounds().size();
    audio->Play_DeleteLine_Sound(1);
    audio->Play_DeleteLine_Sound(2);
    audio->Play_GameOver_Sound();
    const auto& p = r->backend().playedSounds();
    ASSERT_EQ(p.size() - from, 3u);
    // No step lies between the calls, so the first and third carry the same time: a later clip
    // does not wait for an earlier one to end.
    EXPECT_EQ(p[from].time, p[from + 2].time);
}

TEST_F(Sound, MutedThroughThePauseScreenWholeGameIsSilent) {
    ASSERT_TRUE(r->Tap("Play"));
    r->Wait(1);
    ASSERT_TRUE(r->Tap("Pause"));
    r->Wait(0.6f);
    ASSERT_TRUE(r->Tap("Sound"));
    ASSERT_EQ(PrefKeys::GetVolume(), 0);
    ASSERT_TRUE(r->Tap("Resume"));
    r->Wait(0.6f);
    // Taken after the mute, so sounds from the Play and Pause taps above do not count.
    const size_t from = r->backend().playedSounds().size();
    ASSERT_TRUE(r->Drag(0, 0, 0));
    r->Press(0, 0);  // a press on the board picks up nothing
    r->Release(0, 0);
    ASSERT_TRUE(r->Tap("Pause"));
    r->Wait(0.6f);
    ASSERT_TRUE(r->Tap("Restart"));
    ASSERT_TRUE(r->Tap("Yes"));
    r->Wait(1);
    EXPECT_TRUE(ClipsSince(*r, from).empty());
}

TEST(SoundClips, AreDistinctAudibleAndUnclipped) {
    std::vector<AudioClipPtr> clips{GameSounds::Click(),    GameSounds::Slide(), GameSounds::PickUp(),
                                    GameSounds::Place(),    GameSounds::Error(), GameSounds::GameOver(),
                                    GameSounds::BestScore()};
    for (int i = 0; i < 5; ++i) clips.push_back(GameSounds::LineClear(i));
    // Sets drop duplicates, so both must end at the 12 clips put in (7 single ones and 5 chimes):
    // two clips sharing a name or the same samples would leave a set short.
    std::set<std::string> names;
    std::set<std::vector<int16_t>> bodies;
    for (const auto& c : clips) {
        SCOPED_TRACE(c->name);
        names.insert(c->name);
        bodies.insert(c->Samples());
        // Samples are interleaved left, right, so an even count means whole frames; it also makes
        // size() - 2, used below, the last left sample.
        ASSERT_EQ(c->Samples().size() % 2, 0u);
        EXPECT_GT(c->length(), 0.03f);
        EXPECT_LT(c->length(), 2.0f);
        int peak = 0;
        double energy = 0, sum = 0;
        for (int16_t s : c->Samples()) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
            sum += s;
        }
        EXPECT_LT(std::abs(sum / static_cast<double>(c->Samples().size())), 30.0);  // no offset to thump the speaker
        // Far above the 16-bit floor; whether it is heard at the volume it plays at is SoundMix's to check.
        EXPECT_GT(peak, 1000);
        EXPECT_LT(peak, 32767);  // never at full scale
        EXPECT_GT(energy, 0);
        // No click at the end.
        EXPECT_LT(std::abs(c->Samples()[c->Samples().size() - 2]), 200);
    }
    EXPECT_EQ(names.size(), clips.size());
    EXPECT_EQ(bodies.size(), clips.size());
}

// The five line-clear chimes rise with the combo.
TEST(SoundClips, LineClearChimesRise) {
    // A pure tone crosses zero twice a period, so 500 Hz gives about 100 crossings in 0.1 s. The
    // counts are compared with each other and not turned into Hz.
    auto pitch = [](const AudioClipPtr& c) {
        // Zero crossings of the left channel over the first 0.1 s, a fair measure of the root.
        int crossings = 0;
        const size_t n = std::min<size_t>(c->Samples().size() / 2, Synth::kRate / 10);
        for (size_t i = 1; i < n; ++i) crossings += (c->Samples()[2 * i - 2] < 0) != (c->Samples()[2 * i] < 0);
        return crossings;
    };
    for (int i = 1; i < 5; ++i) EXPECT_GT(pitch(GameSounds::LineClear(i)), pitch(GameSounds::LineClear(i - 1))) << i;
}

// The noise in the slide, the knock and the click is a fixed pattern, not the game's random source.
TEST(SoundClips, NoiseIsTheSameOnEveryRunAndLeavesTheGameRandomnessAlone) {
    Random::Seed(42);
    const float expected = Random::value();
    Random::Seed(42);
    Synth::Buffer a(0.05f), b(0.05f);
    Synth::Add(a, Synth::Noise{});
    Synth::Add(b, Synth::Noise{});
    EXPECT_EQ(a.samples, b.samples);
    // Still the first value after seeding; a single draw by Synth would make this the second.
    EXPECT_EQ(Random::value(), expected);
}

TEST(Music, AudioManagerDrivesItsOwnSource) {
    GameRunner r(Options());
    r.Step(2);
    ASSERT_NE(AudioManager::instance, nullptr);
    AudioManager::SetClip(GameSounds::BestScore());
    // The volume is held to the range 0 to 1: 3 plays at 1, and -1 further down at 0.
    AudioManager::SetVolume(3.0f);
    AudioManager::PlayMusic();
    EXPECT_TRUE(r.backend().recorder().musicPlaying());
    EXPECT_EQ(r.backend().recorder().musicClip(), "BestScore_Clip");
    EXPECT_FLOAT_EQ(r.backend().recorder().musicVolume(), 1.0f);
    AudioManager::StopMusic();
    EXPECT_FALSE(r.backend().recorder().musicPlaying());
    AudioManager::SetVolume(-1);
    const size_t from = r.backend().playedSounds().size();
    // At volume 0 the sound still reaches the device: one entry is recorded, at 0 rather than the
    // 0.5 asked for.
    AudioManager::PlaySingleSound(GameSounds::Click(), 0.5f);
    ASSERT_EQ(r.backend().playedSounds().size(), from + 1);
    EXPECT_FLOAT_EQ(r.backend().playedSounds().back().volume, 0.0f);
}

}  // namespace
}  // namespace zumlo
