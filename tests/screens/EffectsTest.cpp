/*
 * Checks the screen shake, the camera's size and the celebration particles by stepping a running
 * game and reading the effect objects afterwards. A GameRunner owns the scene, and the tests let
 * it run two frames before they touch the static instances. Durations are measured on the game's
 * own clock, not on real time. The size formula needs no scene: two of the camera tests call
 * ScaleCamera's static functions directly, and a third checks that the live camera follows them
 * through window resizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "Helpers.h"
#include "platform/core/Time.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ParticleSystem.h"
#include "presentation/Particles_Handler.h"
#include "presentation/ScaleCamera.h"
#include "presentation/ShakeEffect.h"

namespace zumlo {
namespace {

using screens_test::Options;

TEST(Shake, LastsAFifthOfASecondThenRestsAtExactlyTheOrigin) {
    GameRunner r(Options());
    r.Step(2);
    ShakeEffect* shake = ShakeEffect::instance;
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->gameObject(), r.ctx().gameLayer);
    EXPECT_FALSE(shake->enabled());

    shake->StartShake();
    EXPECT_FLOAT_EQ(shake->shake, 0.2f);
    EXPECT_FLOAT_EQ(shake->shakeAmount, 3.0f);
    EXPECT_FLOAT_EQ(shake->decreaseFactor, 1.0f);
    const double start = Time::timeAsDouble;
    bool moved = false;
    // The one-second bound ends the loop if the shake never disables itself, so that case fails
    // the check below instead of hanging.
    while (shake->enabled() && Time::timeAsDouble - start < 1) {
        r.Step();
        const Vec3 p = shake->transform().localPosition;
        EXPECT_LE(p.magnitude(), 3.0f + 1e-4f);
        // Remembers whether some frame left the origin. A shake that stood still would satisfy the
        // magnitude limit above on its own.
        moved = moved || p != Vec3::zero();
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(shake->enabled());
    EXPECT_EQ(shake->transform().localPosition, Vec3(0, 0, 0));
    EXPECT_EQ(shake->shake, 0.0f);
    // 0.2 s at 1/60 s a frame: twelve or thirteen frames of shaking and one to settle.
    EXPECT_NEAR(Time::timeAsDouble - start, 0.2 + 1.0 / 60, 1.5 / 60);
}

// Six frames use up 0.1 s, so an unrestarted shake would have 0.1 s left. Eleven more frames take
// about 0.183 s: past that remainder but still short of a fresh 0.2 s, so being enabled then
// proves the restart.
TEST(Shake, StartingAgainMidwayRestartsTheTime) {
    GameRunner r(Options());
    r.Step(2);
    ShakeEffect* shake = ShakeEffect::instance;
    shake->StartShake();
    r.Step(6);
    shake->StartShake();
    EXPECT_FLOAT_EQ(shake->shake, 0.2f);
    r.Step(11);
    EXPECT_TRUE(shake->enabled());
    r.Wait(0.2f);
    EXPECT_EQ(shake->transform().localPosition, Vec3(0, 0, 0));
}

// The formula works on height divided by width. For 1080x1920 that is 1.7778: (2.166 - 1.7778) /
// -0.8366 is -0.464, times 0.23939 is -0.1111, plus 1.33939 gives 1.2283. Scaling both sides
// alike, as 540x960 does, leaves the result unchanged.
TEST(CameraFit, SizeFollowsTheScreenShape) {
    struct Case {
        int w, h;
        float size;
    };
    for (Case c :
         std::vector<Case>{{1080, 1920, 1.2283f}, {1536, 2048, 1.1011f}, {1080, 2340, 1.3396f}, {540, 960, 1.2283f}})
        EXPECT_NEAR(ScaleCamera::SizeFor(c.w, c.h), c.size, 1e-4f) << c.w << "x" << c.h;
    // Not clamped: a square screen extrapolates below the fitted range.
    EXPECT_NEAR(ScaleCamera::SizeFor(1000, 1000), ((2.166f - 1.0f) / -0.8366f) * 0.23939f + 1.33939f, 1e-6f);

    // Computed in single precision, in the order of the formula.
    const float r = 1920.0f / 1080.0f;
    // The comparison below is exact, so regrouping the operations here or in SizeFor, or computing
    // in double, can break it through rounding alone.
    const float expected = ((2.166f - r) / (-0.8366f)) * 0.23939f + 1.33939f;
    EXPECT_EQ(ScaleCamera::SizeFor(1080, 1920), expected);
}

TEST(CameraFit, TheWholePortraitFrameStaysInView) {
    struct Case {
        int w, h;
    };
    // The camera's size is half the height it sees, hence the factor of two when converting it to
    // layout units.
    const float perUnit = 2 * UIRoot::kUnitsPerWorld;
    for (Case c : std::vector<Case>{{540, 960},
                                    {1080, 1920},
                                    {390, 844},
                                    {360, 800},
                                    {1080, 2340},
                                    {1080, 2400},
                                    {1440, 3200},
                                    {320, 480},
                                    {1536, 2048},
                                    {1000, 1000},
                                    {1280, 720},
                                    {400, 900},
                                    {2560, 720}}) {
        const float size = ScaleCamera::FittedSizeFor(c.w, c.h);
        const float viewHeight = size * perUnit;
        // The width in view follows from the window's shape: at 1280x720 it is 1.78 times the
        // height, so there the height is the tight side.
        const float viewWidth = viewHeight * static_cast<float>(c.w) / static_cast<float>(c.h);
        EXPECT_GE(viewHeight, ScaleCamera::kLayoutHeight - 1e-3f) << c.w << "x" << c.h;
        EXPECT_GE(viewWidth, ScaleCamera::kLayoutWidth - 1e-3f) << c.w << "x" << c.h;
        // Never a smaller picture than the fitted line gives, and where that line shows the whole frame it
        // holds unchanged: a 9:16 phone.
        EXPECT_GE(size, ScaleCamera::SizeFor(c.w, c.h)) << c.w << "x" << c.h;
        // Tight on one side: the frame fills the screen's width or its height.
        EXPECT_TRUE(std::fabs(viewHeight - ScaleCamera::kLayoutHeight) < 1 ||
                    std::fabs(viewWidth - ScaleCamera::kLayoutWidth) < 1 || size == ScaleCamera::SizeFor(c.w, c.h))
            << c.w << "x" << c.h;
    }
    EXPECT_EQ(ScaleCamera::FittedSizeFor(1080, 1920), ScaleCamera::SizeFor(1080, 1920));
    EXPECT_EQ(ScaleCamera::FittedSizeFor(540, 960), ScaleCamera::SizeFor(540, 960));
}

TEST(CameraFit, FollowsTheWindowWhenItIsResized) {
    RunnerOptions o = Options();
    o.width = 1080;
    o.height = 2340;
    GameRunner r(o);
    r.Step(2);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, ScaleCamera::FittedSizeFor(1080, 2340));
    // The shapes go from tall to wide and end at 9:16, so the last check can compare with a
    // literal size that does not come from FittedSizeFor.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{400, 900}, {1280, 720}, {540, 960}}) {
        r.backend().Resize(w, h);
        r.Step(2);
        EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, ScaleCamera::FittedSizeFor(w, h)) << w << "x" << h;
    }
    EXPECT_NEAR(Camera::main()->orthographicSize, 1.2283f, 1e-4f);
}

TEST(Celebration, CannonsStartEverySystemAndBurstUpwards) {
    GameRunner r(Options());
    r.Step(2);
    Particles_Handler* p = Particles_Handler::_instance;
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->_particlesArray.size(), 2u);
    for (auto* s : p->_particlesArray) EXPECT_FALSE(s->isPlaying());
    p->Play_Cannon_Particles();
    r.Step();
    for (auto* s : p->_particlesArray) {
        EXPECT_TRUE(s->isPlaying());
        // One frame after the call, so the particles have to come as a burst and not trickle in
        // over time.
        EXPECT_GE(s->particleCount(), 20);
    }
    // Four seconds outlast the effect: the systems have to stop by themselves, as nothing here
    // stops them.
    r.Wait(4);
    for (auto* s : p->_particlesArray) EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace zumlo
