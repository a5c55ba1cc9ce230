// The game clock's smoothed frame time, critically damped smoothing, and the static events.
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace zumlo {
namespace {

TEST(Clock, SmoothedFrameTimeFollowsTheFrameTimeWithoutItsSpikes) {
    // The clock is static and shared by all tests in the process, so it is reset here and again at
    // the end.
    Time::Reset();
    const float dt = 1.0f / 60;
    for (int i = 0; i < 30; ++i) Time::Advance(dt);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime, dt);
    EXPECT_EQ(Time::frameCount, 30);
    // 30 frames of 1/60 s make 0.5 s. The small tolerance is needed because 1/60 is not exact as a
    // float and the error adds up.
    EXPECT_NEAR(Time::timeAsDouble, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(Time::time, static_cast<float>(Time::timeAsDouble));

    Time::Advance(0.5f);  // one long frame
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.5f);
    EXPECT_GT(Time::smoothDeltaTime, dt);
    // The long frame is 30 times the usual one, yet it may pull the average up by less than half
    // its length. After 60 normal frames its effect must have faded to below 0.0001 s.
    EXPECT_LT(Time::smoothDeltaTime, 0.25f);
    for (int i = 0; i < 60; ++i) Time::Advance(dt);
    EXPECT_NEAR(Time::smoothDeltaTime, dt, 1e-4);

    Time::Reset();
    Time::Advance(0.1f);  // the first frame is its own average
    // Blending the first frame with a starting value of zero would give less than 0.1.
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime, 0.1f);
    Time::Reset();
}

TEST(SmoothDampTest, ApproachesWithoutOvershootTable) {
    struct Case {
        const char* what;
        Vec3 from, to;
        float smoothTime, maxSpeed;
        int frames;
        float maxError;     // distance left after the frames
        float minProgress;  // distance covered at least
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The capped row runs 60 frames of 1/60 s, one second at no more than 100 units a second. It
    // can cover about 100 of the 1000 units, so at least 50 covered and at most 950 left leaves
    // room for speeding up.
    const Case cases[] = {
        {"short smoothing arrives within a few smoothing times", {0, 0, 0}, {100, -50, 0}, 0.1f, inf, 60, 0.05f, 0},
        {"longer smoothing is still on its way", {0, 0, 0}, {100, 0, 0}, 1, inf, 30, 90, 10},
        {"a speed cap limits the distance per second", {0, 0, 0}, {1000, 0, 0}, 0.05f, 100, 60, 950, 50},
        {"already there stays there", {5, 5, 5}, {5, 5, 5}, 0.1f, inf, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SmoothDamp keeps the speed in vel from one call to the next, so the same variable must
        // be passed for the whole movement.
        Vec3 pos = c.from, vel{};
        const float dt = 1.0f / 60;
        float previousDistance = Distance(pos, c.to);
        for (int i = 0; i < c.frames; ++i) {
            const Vec3 before = pos;
            pos = SmoothDamp(pos, c.to, vel, c.smoothTime, dt, c.maxSpeed);
            const float d = Distance(pos, c.to);
            EXPECT_LE(d, previousDistance + 1e-4f) << "frame " << i;  // never moves away
            previousDistance = d;
            // Never past the target along the way from the start.
            const Vec3 way = c.to - c.from;
            const Vec3 past = pos - c.to;
            // The product is positive only beyond the target. One percent short of (100, -50),
            // past is (-1, 0.5) and the sum is -100 - 25 = -125.
            EXPECT_LE(way.x * past.x + way.y * past.y + way.z * past.z, 1e-3f);
            if (c.maxSpeed != inf) {
                // At 100 units a second a frame may move about 1.67 units; the extra one percent
                // allows for rounding.
                EXPECT_LE(Distance(before, pos), c.maxSpeed * dt * 1.01f + 1e-4f);
            }
        }
        EXPECT_LE(Distance(pos, c.to), c.maxError);
        EXPECT_GE(Distance(pos, c.from), c.minProgress);
    }
}

TEST(SmoothDampTest, NoTimeMeansNoMove) {
    Vec3 vel{3, 0, 0};
    // Even with a speed of 3 and a distant target, a frame of length zero must return the exact
    // starting point.
    const Vec3 out = SmoothDamp({1, 2, 3}, {10, 10, 10}, vel, 0.2f, 0);
    EXPECT_EQ(out, (Vec3{1, 2, 3}));
}

TEST(SmoothDampTest, AMovingTargetIsFollowed) {
    Vec3 pos{}, vel{};
    Vec3 target{};
    for (int i = 0; i < 120; ++i) {
        target.x += 2;  // 120 units a second
        pos = SmoothDamp(pos, target, vel, 0.05f, 1.0f / 60);
    }
    // Smoothing always trails a moving target. The 15 units allowed are 7.5 frames of its travel
    // at 2 units a frame.
    EXPECT_NEAR(pos.x, target.x, 15);
    EXPECT_LT(pos.x, target.x);
}

TEST(Events, HandlersMayUnsubscribeOrSubscribeWhileTheEventIsRaised) {
    Event<int> e;
    std::vector<std::string> seen;
    // Declared ahead of its value because the first handler captures it by reference, before the
    // second subscription has returned its id.
    int second = 0;
    const int first = e.Subscribe([&](int v) {
        seen.push_back("first " + std::to_string(v));
        e.Unsubscribe(second);  // removed before its turn: not called
        e.Subscribe([&](int w) { seen.push_back("late " + std::to_string(w)); });
    });
    second = e.Subscribe([&](int v) { seen.push_back("second " + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1"}));
    // Without this the first handler would run again on the next raise and add another late one.
    // The late handler missed the raise in which it was added and is the only one left for this
    // one.
    e.Unsubscribe(first);
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "late 2"}));
    Event<> none;
    none.Raise();  // no subscriber: nothing happens
}

}  // namespace
}  // namespace zumlo
