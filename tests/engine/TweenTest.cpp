// Tweens: once, loop and ping-pong, reverse play, restarting, curves, and their end callbacks.
#include "EngineFixture.h"
#include "platform/ui/Tween.h"

namespace zumlo::testing {
namespace {

// Plays tweens on fresh objects for a set number of frames and reads the value back from the
// transform or widget they drive. The helper starts a position tween from x 0 to 60 and adds a
// handler that counts finishes in the fixture. Over the default second that is one unit a frame,
// so x can be read as the frame count. The tests then restart, reverse, reset or switch off the
// tween between steps and check value, enabled state and finish count together.
class Tweens : public EngineTest {
protected:
    TweenPosition* MakeTween(LoopStyle style, float duration = 1) {
        GameObject* o = scene.CreateObject("t");
        auto* tw = o->AddComponent<TweenPosition>();
        tw->style = style;
        // Added before Begin, so no finish can go uncounted, not even that of a tween with no
        // duration.
        tw->onFinished.push_back([this] { ++finished; });
        tw->Begin({0, 0, 0}, {60, 0, 0}, duration);
        return tw;
    }
    float X(const Tween* tw) const { return tw->gameObject()->transform.localPosition.x; }
    int finished = 0;
};

TEST_F(Tweens, StylesOverTimeTable) {
    struct Case {
        const char* what;
        LoopStyle style;
        int frames;  // 60 a second; duration 1 s from x 0 to 60
        float x;
        bool enabled;
        int finishedCalls;
    };
    // Loop after 135 frames: two full rounds use 120, and the 15 left give x 15. Ping-pong after
    // 75: 60 out and 15 back give 60 - 15 = 45. After 126 a full trip of 120 is done and x is 6 on
    // the way out again.
    const Case cases[] = {
        {"once, half way", LoopStyle::Once, 30, 30, true, 0},
        {"once, at the end: stops on the end value", LoopStyle::Once, 60, 60, false, 1},
        {"once, long after the end: finished once", LoopStyle::Once, 200, 60, false, 1},
        {"loop, one and a half rounds", LoopStyle::Loop, 90, 30, true, 0},
        {"loop, a quarter into the third round", LoopStyle::Loop, 135, 15, true, 0},
        {"ping-pong, on its way back", LoopStyle::PingPong, 75, 45, true, 0},
        {"ping-pong, back at the start and going out again", LoopStyle::PingPong, 126, 6, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter belongs to the fixture and would otherwise carry over from the case before.
        finished = 0;
        TweenPosition* tw = MakeTween(c.style);
        Step(c.frames);
        EXPECT_NEAR(X(tw), c.x, 0.01);
        EXPECT_EQ(tw->enabled(), c.enabled);
        EXPECT_EQ(finished, c.finishedCalls);
        Destroy(tw->gameObject());
        Step();
    }
}

TEST_F(Tweens, BeginWritesTheStartValueAtOnceAndRestartsMidway) {
    TweenPosition* tw = MakeTween(LoopStyle::Once);
    EXPECT_EQ(X(tw), 0);
    Step(45);
    // Half a second is 30 frames for 60 units, so 15 frames bring x from 100 to 130. Time from the
    // abandoned run must not count, or the new one would end early.
    tw->Begin({100, 0, 0}, {160, 0, 0}, 0.5f);
    EXPECT_EQ(X(tw), 100);
    EXPECT_EQ(tw->factor(), 0);
    Step(15);
    EXPECT_NEAR(X(tw), 130, 0.01);
    Step(15);
    EXPECT_NEAR(X(tw), 160, 0.01);
    // The run cut off after 45 frames does not count as finished.
    EXPECT_EQ(finished, 1);
}

TEST_F(Tweens, BeginStartsAFinishedOrSwitchedOffTweenAgain) {
    TweenPosition* tw = MakeTween(LoopStyle::Once);
    Step(60);
    ASSERT_FALSE(tw->enabled());
    tw->Begin({0, 0, 0}, {60, 0, 0}, 1);
    EXPECT_TRUE(tw->enabled());
    Step(30);
    EXPECT_NEAR(X(tw), 30, 0.01);
    // Still the finish of the first run; starting again and playing half way add none.
    EXPECT_EQ(finished, 1);
}

TEST_F(Tweens, ReversePlayRunsBackToTheStartValue) {
    TweenPosition* tw = MakeTween(LoopStyle::Once);
    Step(60);
    ASSERT_EQ(finished, 1);
    // Starts from the end value and switches the stopped tween on again: 15 frames take x from 60
    // to 45, and 45 more to 0.
    tw->PlayReverse();
    Step(15);
    EXPECT_NEAR(X(tw), 45, 0.01);
    EXPECT_FALSE(tw->forward());
    Step(45);
    EXPECT_NEAR(X(tw), 0, 0.01);
    EXPECT_FALSE(tw->enabled());
    // Reaching the start in reverse calls the finish handlers just as the forward end does.
    EXPECT_EQ(finished, 2);
}

TEST_F(Tweens, ResetToBeginningSamplesTheStartOfTheCurrentDirection) {
    struct Case {
        bool reverse;
        float x;
    };
    for (const Case c : {Case{false, 0}, Case{true, 60}}) {
        SCOPED_TRACE(c.reverse ? "reverse" : "forward");
        TweenPosition* tw = MakeTween(LoopStyle::Once);
        Step(20);
        if (c.reverse) tw->PlayReverse();
        // Writes the value at once, with no step in between. Backwards the start is the far end,
        // so from x 20 the value jumps to 60, not to 0.
        tw->ResetToBeginning();
        EXPECT_EQ(X(tw), c.x);
        Destroy(tw->gameObject());
        Step();
    }
}

TEST_F(Tweens, ASwitchedOffOrHiddenTweenHoldsItsValue) {
    // A loop does not end by itself, so a value that stays put can only come from the switching.
    TweenPosition* tw = MakeTween(LoopStyle::Loop);
    Step(15);
    tw->setEnabled(false);
    Step(15);
    EXPECT_NEAR(X(tw), 15, 0.01);
    tw->setEnabled(true);
    tw->gameObject()->SetActive(false);
    Step(15);
    EXPECT_NEAR(X(tw), 15, 0.01);
    tw->gameObject()->SetActive(true);
    Step(15);
    // Thirty of the 60 frames counted. Had time run on while the tween was off or hidden, a whole
    // round would have passed and x would be back near 0.
    EXPECT_NEAR(X(tw), 30, 0.01);
}

TEST_F(Tweens, TheCurveShapesTheValueNotTheTiming) {
    GameObject* o = scene.CreateObject("t");
    auto* tw = o->AddComponent<TweenScale>();
    tw->curve = Curves::EaseIn;
    tw->Begin({0, 0, 0}, {2, 2, 2}, 1);
    Step(30);
    EXPECT_NEAR(o->transform.localScale.x, 0.5, 1e-3);  // 2 * 0.5^2
    Step(30);
    // The curve still reaches the full value at 1 s, and the tween stops there like one without a
    // curve.
    EXPECT_NEAR(o->transform.localScale.x, 2, 1e-4);
    EXPECT_FALSE(tw->enabled());
}

TEST_F(Tweens, AlphaAndColourTweensDriveTheWidgetOfTheirObject) {
    GameObject* o = scene.CreateObject("t");
    auto* sprite = o->AddComponent<Sprite>();
    sprite->color = {1, 0, 0, 1};
    auto* alpha = o->AddComponent<TweenAlpha>();
    alpha->Begin(1, 0, 0.5f);
    Step(15);
    EXPECT_NEAR(sprite->color.a, 0.5, 1e-3);
    EXPECT_EQ(sprite->color.r, 1);
    auto* colour = o->AddComponent<TweenColor>();
    colour->Begin({0, 0, 1, 1}, {0, 1, 1, 1}, 0.5f);
    Step(15);
    // Green goes from 0 to 1 and is half way after 15 of 30 frames, while blue is 1 at both ends.
    // Alpha is left unchecked here, since both tweens write it.
    EXPECT_NEAR(sprite->color.g, 0.5, 1e-3);
    EXPECT_EQ(sprite->color.b, 1);
}

TEST_F(Tweens, AZeroDurationTweenJumpsToTheEndInOneFrame) {
    TweenPosition* tw = MakeTween(LoopStyle::Once, 0);
    // The step has no duration to divide by, so this also shows that progress comes out as the
    // end, not as an invalid number.
    Step();
    EXPECT_EQ(X(tw), 60);
    EXPECT_EQ(finished, 1);
}

TEST_F(Tweens, AFinishHandlerMayStartTheTweenAgain) {
    TweenPosition* tw = MakeTween(LoopStyle::Once, 0.5f);
    // Begin changes from.x to 60, so the second finish fails this test and the tween comes to rest
    // instead of restarting for good.
    tw->onFinished.push_back([tw] {
        if (tw->from.x == 0) tw->Begin({60, 0, 0}, {0, 0, 0}, 0.5f);
    });
    Step(30);
    // The tween must not switch itself off after its handlers have run, as that would undo the
    // restart.
    EXPECT_TRUE(tw->enabled());
    Step(30);
    EXPECT_NEAR(X(tw), 0, 0.01);
    EXPECT_FALSE(tw->enabled());
    EXPECT_EQ(finished, 2);
}

}  // namespace
}  // namespace zumlo::testing
