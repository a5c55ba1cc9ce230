// Clips made behind the game: a sound asked for before its clip exists never blocks the frame loop.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/audio/ClipMaker.h"
#include "platform/audio/Synth.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace zumlo {
namespace {

// A recipe that does not finish until the test lets it.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false, entered = false;
    int made = 0;
    void Open() {
        std::lock_guard<std::mutex> lock(m);
        open = true;
        cv.notify_all();
    }
    std::vector<int16_t> Make() {
        std::unique_lock<std::mutex> lock(m);
        entered = true;
        cv.wait(lock, [this] { return open; });
        ++made;
        return std::vector<int16_t>(44100, 500);  // half a second of stereo
    }
};

bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 400 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

class ClipMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ClipMaker::kThreads) GTEST_SKIP() << "no threads in this build";
        device.emplace([this] { return now; });
        if (!device->open()) GTEST_SKIP() << "no audio device: " << device->openError();
    }
    // A failed check must not leave the worker held shut by a gate.
    void TearDown() override {
        gate.Open();
        held.Open();
        ClipMaker::Stop();
        ClipMaker::SetOnMade(nullptr);
    }
    Gate gate, held;
    double now = 0;
    std::optional<SdlAudioDevice> device;
};

TEST_F(ClipMakerTest, ASoundAskedForBeforeItsClipIsMadePlaysOnceTheClipIsThere) {
    auto clip = std::make_shared<const AudioClip>("late", [this] { return gate.Make(); });
    ClipMaker::Queue(clip);
    device->PlayOneShot(clip, 1);  // returns at once: the recipe is still held shut
    EXPECT_FALSE(clip->ready());
    EXPECT_EQ(device->waitingOneShots(), 1u);
    device->Update();
    EXPECT_EQ(device->playingOneShots(), 0);
    EXPECT_EQ(device->recorder().played().size(), 1u) << "what the game asked for is recorded at once";

    gate.Open();
    ASSERT_TRUE(WaitFor([&] { return clip->ready(); }));
    now += 0.1;
    device->Update();
    EXPECT_EQ(device->waitingOneShots(), 0u);
    EXPECT_EQ(device->playingOneShots(), 1);
    EXPECT_EQ(gate.made, 1);
}

TEST_F(ClipMakerTest, ASoundWhoseClipComesTooLateIsSkipped) {
    auto clip = std::make_shared<const AudioClip>("very late", [this] { return gate.Make(); });
    device->PlayOneShot(clip, 1);  // not even queued: asking for it starts the worker on it
    now += 1.0;
    device->Update();
    EXPECT_EQ(device->waitingOneShots(), 0u) << "dropped: it would no longer belong to what the player did";
    gate.Open();
    ASSERT_TRUE(WaitFor([&] { return clip->ready(); }));
    device->Update();
    EXPECT_EQ(device->playingOneShots(), 0);
    // The clip is there for the next time.
    device->PlayOneShot(clip, 1);
    EXPECT_EQ(device->playingOneShots(), 1);
}

TEST_F(ClipMakerTest, TheWorkerMakesTheQueueInOrderAndAWantedClipFirst) {
    std::vector<std::string> order;
    std::mutex orderLock;
    auto make = [&](const std::string& name, bool gated) {
        return std::make_shared<const AudioClip>(name, [&, name, gated] {
            if (gated) gate.Make();
            std::lock_guard<std::mutex> lock(orderLock);
            order.push_back(name);
            return std::vector<int16_t>(200, 1);
        });
    };
    auto first = make("first", true), second = make("second", false), third = make("third", false);
    ClipMaker::Queue(first);
    ClipMaker::Queue(second);
    ClipMaker::Queue(third);
    ClipMaker::StartWorker();
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(gate.m);
        return gate.entered;
    }));
    ClipMaker::Hurry(third);  // while the worker is held on the first
    gate.Open();
    ASSERT_TRUE(WaitFor([&] { return first->ready() && second->ready() && third->ready(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "second"}));
}

// The game ending while the worker is deep in a long clip: stopping gives the clip up half way instead of
// waiting for it, keeps nothing half-made, and the clip is made whole by the next worker.
TEST_F(ClipMakerTest, StoppingMidClipGivesItUpAndTheNextWorkerMakesItWhole) {
    std::atomic<int> attempts{0};
    std::atomic<bool> synthesising{false}, ranToTheEnd{false};
    auto clip = std::make_shared<const AudioClip>("long", [&] {
        if (attempts++ == 0) {
            // Sound after sound for a long while: only being given up ends it sooner (the bound keeps a
            // worker that cannot be stopped from hanging the test).
            synthesising = true;
            Synth::Tone glide;
            glide.duration = 0.05f;
            glide.freqTo = 880;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < until) {
                Synth::Buffer b(0.05f);
                Synth::Add(b, glide);
            }
            ranToTheEnd = true;
        }
        Synth::Buffer b(0.1f);
        Synth::Noise hiss;
        hiss.duration = 0.1f;
        Synth::Add(b, hiss);
        return Synth::ToSamples(std::move(b));
    });
    ClipMaker::Queue(clip);
    ClipMaker::StartWorker();
    ASSERT_TRUE(WaitFor([&] { return synthesising.load(); }));
    ClipMaker::Stop();
    EXPECT_FALSE(ranToTheEnd) << "stopping waited for the clip to be made";
    EXPECT_FALSE(clip->ready()) << "a clip given up half way is not kept";
    EXPECT_FALSE(ClipMaker::workerStarted());

    ClipMaker::StartWorker();
    ASSERT_TRUE(WaitFor([&] { return clip->ready(); }));
    EXPECT_EQ(clip->Samples().size(), 2u * 4410u);
    EXPECT_EQ(attempts, 2);
}

// The front end replaces the callback with nothing just before the device it points at goes: a callback that
// was already running must be over by then.
TEST_F(ClipMakerTest, ReplacingTheCallbackWaitsForTheOneRunning) {
    std::mutex orderLock;
    std::vector<std::string> order;
    auto note = [&](const char* what) {
        std::lock_guard<std::mutex> lock(orderLock);
        order.push_back(what);
    };
    ClipMaker::SetOnMade([&] {
        held.Make();
        note("callback over");
    });
    ClipMaker::Queue(std::make_shared<const AudioClip>("quick", [] { return std::vector<int16_t>(200, 1); }));
    ClipMaker::StartWorker();
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(held.m);
        return held.entered;
    }));
    std::thread replacing([&] {
        ClipMaker::SetOnMade(nullptr);
        note("replaced");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time enough for a replacement that does not wait
    held.Open();
    replacing.join();
    EXPECT_EQ(order, (std::vector<std::string>{"callback over", "replaced"}));
}

// Synthesis on a thread without a StopWhen is never given up, whatever flag is raised elsewhere; and one that
// is given up leaves the thread's own outer flag in force again.
TEST(SynthStop, OnlyTheThreadThatAskedIsStoppedAndOnlyWhileItsGuardLives) {
    std::atomic<bool> raised{true}, lowered{false};
    Synth::Buffer b(0.2f);
    Synth::Tone tone;
    tone.duration = 0.2f;
    {
        const Synth::StopWhen outer(lowered);
        {
            const Synth::StopWhen inner(raised);
            EXPECT_THROW(Synth::Add(b, tone), Synth::Stopped);
        }
        EXPECT_NO_THROW(Synth::Add(b, tone)) << "the inner flag still applies after its guard has gone";
    }
    std::thread other([&] {
        const Synth::StopWhen stopWhen(lowered);
        EXPECT_NO_THROW(Synth::Add(b, tone));
    });
    other.join();
    Synth::Buffer c(0.2f);
    EXPECT_NO_THROW(Synth::Add(c, tone));
    EXPECT_NO_THROW(Synth::ToSamples(std::move(c)));
}

// Headless runs and tests read clips whenever they like: the first reader makes them, once.
TEST(ClipsMadeLater, TheFirstReaderMakesThemOnce) {
    int made = 0;
    auto clip = std::make_shared<const AudioClip>("lazy", [&made] {
        ++made;
        return std::vector<int16_t>(88200, 7);
    });
    EXPECT_FALSE(clip->ready());
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_TRUE(clip->ready());
    EXPECT_EQ(clip->Samples().size(), 88200u);
    EXPECT_EQ(made, 1);
    AudioClip given;
    EXPECT_TRUE(given.ready()) << "a clip given its samples needs no making";
}

}  // namespace
}  // namespace zumlo
