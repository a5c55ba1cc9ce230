// The headless front end every test and script runs on: queued input, recorded sounds.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"

namespace zumlo {
namespace {

// Input queued between polls is gathered into one FrameInput. The second poll must come back
// empty, or a press would be played twice and a resize handled again on every frame.
TEST(HeadlessBackend, QueuedInputArrivesOnceAndInOrder) {
    HeadlessBackend backend(540, 960, [] { return 0.0; });
    backend.QueuePointer({PointerEvent::Type::Down, 1, 2, false});
    backend.QueuePointer({PointerEvent::Type::Up, 3, 4, false});
    backend.QueueFocusLost();
    backend.Resize(300, 600);
    FrameInput in;
    backend.PollInput(in);
    ASSERT_EQ(in.pointer.size(), 2u);
    EXPECT_EQ(in.pointer[0].type, PointerEvent::Type::Down);
    EXPECT_FLOAT_EQ(in.pointer[1].x, 3);
    EXPECT_TRUE(in.focusLost);
    EXPECT_TRUE(in.resized);
    EXPECT_EQ(backend.screenWidth(), 300);
    EXPECT_EQ(backend.screenHeight(), 600);
    FrameInput next;
    backend.PollInput(next);
    EXPECT_TRUE(next.pointer.empty());
    EXPECT_FALSE(next.focusLost || next.resized || next.quit);
}

// The clock is a lambda over now, so a stamp shows when it was read: the sound played before now
// moves on keeps 1.5, the vibration after it gets 2.0.
TEST(HeadlessBackend, SoundsAndVibrationsAreStampedWithTheGivenClock) {
    double now = 1.5;
    HeadlessBackend backend(540, 960, [&now] { return now; });
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Place";
    backend.audio().PlayOneShot(clip, 0.5f);
    now = 2.0;
    backend.haptics().Vibrate(40, 120);
    backend.audio().PlayMusic(clip, 0.3f, true);
    // Still one, although PlayMusic was called too: music shows in musicPlaying and not in the
    // list of sounds.
    ASSERT_EQ(backend.playedSounds().size(), 1u);
    EXPECT_DOUBLE_EQ(backend.playedSounds()[0].time, 1.5);
    ASSERT_EQ(backend.vibrations().size(), 1u);
    EXPECT_DOUBLE_EQ(backend.vibrations()[0].time, 2.0);
    EXPECT_TRUE(backend.recorder().musicPlaying());
    // Playing a null clip is how music is stopped.
    backend.audio().PlayMusic(nullptr, 1, false);
    EXPECT_FALSE(backend.recorder().musicPlaying());
}

// Sounds named 0 to 24 go into a recorder limited to 10. Anywhere from 5 to 10 may remain, which
// lets old records be dropped in batches, but the newest must be 24 and the names must run up
// without a gap.
TEST(RecordingAudio, ALimitedRecorderKeepsTheLatestSoundsInOrder) {
    RecordingAudio recorder([] { return 0.0; });
    recorder.SetLimit(10);
    for (int i = 0; i < 25; ++i) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::to_string(i);
        recorder.PlayOneShot(clip, 1);
    }
    const auto& played = recorder.played();
    ASSERT_FALSE(played.empty());
    EXPECT_LE(played.size(), 10u);
    EXPECT_GE(played.size(), 5u);
    EXPECT_EQ(played.back().clip, "24");
    for (size_t i = 1; i < played.size(); ++i) EXPECT_EQ(std::stoi(played[i].clip), std::stoi(played[i - 1].clip) + 1);
}

// A long headless run keeps the latest records, as the window does, instead of every one since the start.
TEST(HeadlessBackend, RecordsOfSoundsAndVibrationsAreBounded) {
    double now = 0;
    HeadlessBackend backend(540, 960, [&now] { return now; });
    auto clip = std::make_shared<AudioClip>();
    // Several times the limit, so old records have to be dropped more than once, and 7 over so
    // that the run does not end on a multiple of it.
    const size_t many = HeadlessBackend::kMaxRecorded * 3 + 7;
    for (size_t i = 0; i < many; ++i) {
        // The clock follows the loop, so the last record of each kind must carry many - 1.
        now = static_cast<double>(i);
        backend.audio().PlayOneShot(clip, 1);
        backend.haptics().Vibrate(40, 120);
    }
    EXPECT_LE(backend.playedSounds().size(), HeadlessBackend::kMaxRecorded);
    EXPECT_LE(backend.vibrations().size(), HeadlessBackend::kMaxRecorded);
    EXPECT_GE(backend.vibrations().size(), HeadlessBackend::kMaxRecorded / 2);
    EXPECT_DOUBLE_EQ(backend.playedSounds().back().time, now);
    EXPECT_DOUBLE_EQ(backend.vibrations().back().time, now);
}

}  // namespace
}  // namespace zumlo
