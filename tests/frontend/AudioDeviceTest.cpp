// Sound through the mixing callback, on SDL's dummy audio driver (it plays in real time into nowhere).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/core/Log.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace zumlo {
namespace {

// Plays generated clips through the SDL device and checks what is playing, which clips are held
// and what the recorder notes. The fixture opens the device with a clock the test sets by hand and
// skips the test if no device opens. Playback itself runs in real time, so clips that must still
// be playing when checked are long or looped, and clips that must end are very short and waited
// for.
AudioClipPtr Tone(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<size_t>(seconds * 44100) * 2, 0);
    // Both samples of a stereo frame get the same value, as i / 2 is the frame number. The ramp
    // climbs from 0 to 19,800 and starts again every 100 frames, which is 441 Hz and stays within
    // int16_t.
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = static_cast<int16_t>((i / 2) % 100 * 200);
    return clip;
}

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.emplace([this] { return now; });
        if (!device->open()) GTEST_SKIP() << "no audio device: " << device->openError();
    }
    double now = 0;
    // Declared after now, so it is destroyed first: the clock given to the device reads now
    // through this.
    std::optional<SdlAudioDevice> device;
};

TEST(AudioVolume, GameVolumeToMixerVolume) {
    struct Case {
        float volume;
        // The scale is 128 with the fraction cut off: 0.01 gives 1.28 and so 1. Values outside 0
        // to 1 are clamped, and a NaN counts as silence.
        int mixer;
    } cases[] = {{0, 0}, {1, 128}, {0.5f, 64}, {0.01f, 1}, {-0.3f, 0}, {2.5f, 128}, {std::nanf(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(SdlAudioDevice::MixerVolume(c.volume), c.mixer) << c.volume;
}

TEST_F(AudioDeviceTest, OneShotsPlayAtOnceAndAreRecorded) {
    const AudioClipPtr place = Tone("Place", 1.0f), clear = Tone("Clear", 1.0f);
    now = 2.5;
    device->PlayOneShot(place, 0.8f);
    device->PlayOneShot(place, 0.4f);
    device->PlayOneShot(clear, 1.0f);
    EXPECT_EQ(device->playingOneShots(), 3);
    // One hold per clip, however often it plays.
    EXPECT_EQ(device->heldClips(), 2u);
    const auto& played = device->recorder().played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "Place");
    EXPECT_FLOAT_EQ(played[1].volume, 0.4f);
    EXPECT_EQ(played[2].clip, "Clear");
    EXPECT_DOUBLE_EQ(played[2].time, 2.5);
}

TEST_F(AudioDeviceTest, KeepsAClipAliveWhileItPlaysAfterTheGameDroppedIt) {
    // Watches the clip without keeping it alive. After the inner block only the device can still
    // hold it.
    std::weak_ptr<const AudioClip> watch;
    {
        AudioClipPtr clip = Tone("Dropped", 1.0f);
        watch = clip;
        device->PlayOneShot(clip, 1);
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(device->playingOneShots(), 1);
}

TEST_F(AudioDeviceTest, SilentOrEmptyClipsAreRecordedButNotPlayed) {
    auto empty = std::make_shared<AudioClip>();
    empty->name = "Empty";
    auto halfFrame = std::make_shared<AudioClip>();
    halfFrame->name = "HalfFrame";
    // A single sample is half a stereo frame, so there is not one whole frame to play.
    halfFrame->samples = {1000};
    device->PlayOneShot(Tone("Muted", 0.5f), 0.0f);
    device->PlayOneShot(empty, 1);
    device->PlayOneShot(halfFrame, 1);
    device->PlayOneShot(nullptr, 1);
    EXPECT_EQ(device->playingOneShots(), 0);
    // The null clip counts too: every request is recorded, whether or not it can be heard.
    EXPECT_EQ(device->recorder().played().size(), 4u);
}

TEST_F(AudioDeviceTest, ManySoundsAtOnceNeitherFailNorTakeTheMusicChannel) {
    const AudioClipPtr music = Tone("Music", 2.0f), pop = Tone("Pop", 1.0f);
    device->PlayMusic(music, 0.5f, true);
    for (int i = 0; i < 200; ++i) device->PlayOneShot(pop, 0.5f);
    // Shows that one-shots are not limited to 16 at a time. The exact number is left open because
    // it is up to the device.
    EXPECT_GT(device->playingOneShots(), 16);
    EXPECT_TRUE(device->musicPlaying());
    EXPECT_EQ(device->recorder().played().size(), 200u);
}

TEST_F(AudioDeviceTest, MusicLoopsPausesAndStops) {
    // At 0.2 seconds, the 450 ms wait below covers more than two rounds of the loop.
    const AudioClipPtr music = Tone("Theme", 0.2f);
    device->PlayMusic(music, 0.7f, true);
    EXPECT_TRUE(device->musicPlaying());
    EXPECT_TRUE(device->recorder().musicLoops());
    EXPECT_EQ(device->recorder().musicClip(), "Theme");
    // Looping: still playing well after the clip's own length.
    SDL_Delay(450);
    EXPECT_TRUE(device->musicPlaying());
    device->PauseMusic();
    EXPECT_FALSE(device->musicPlaying());
    device->PlayMusic(music, 0.7f, false);  // playing again after a pause starts it afresh
    EXPECT_TRUE(device->musicPlaying());
    device->StopMusic();
    EXPECT_FALSE(device->musicPlaying());
    EXPECT_EQ(device->playingOneShots(), 0);
}

TEST_F(AudioDeviceTest, ClipsAreLetGoOfOnceTheyEnd) {
    // Every clip is a new object of 44 frames, about a millisecond, so a hold that was not given
    // up would show in the count at the end.
    for (int i = 0; i < 150; ++i) {
        device->PlayOneShot(Tone("Clip" + std::to_string(i), 0.001f), 1);
        // Short clips end within a few mixer buffers.
        for (int wait = 0; wait < 200 && device->playingOneShots() > 0; ++wait) SDL_Delay(1);
    }
    EXPECT_EQ(device->playingOneShots(), 0);
    EXPECT_EQ(device->heldClips(), 0u);
}

TEST(AudioDeviceWithoutSoundCard, LogsOnceAndStaysSilent) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string restore = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::Clear();
    {
        SdlAudioDevice device([] { return 1.0; });
        EXPECT_FALSE(device.open());
        EXPECT_FALSE(device.openError().empty());
        device.PlayOneShot(Tone("Place", 0.1f), 1);
        device.PlayMusic(Tone("Theme", 0.1f), 1, true);
        device.PauseMusic();
        device.StopMusic();
        EXPECT_EQ(device.recorder().played().size(), 1u);
        EXPECT_FALSE(device.musicPlaying());
        int soundLines = 0;
        // rfind with position 0 matches only at the start of the line, so this counts the lines
        // that begin with the prefix.
        for (const std::string& line : Log::Lines()) soundLines += line.rfind("Sound off: ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(soundLines, 1);
    }
    // A variable that was not set before is removed again, as an empty value is not the same as
    // none.
    if (saved)
        setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace zumlo
