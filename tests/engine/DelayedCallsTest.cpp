// Delayed calls of named operations: when they run, in which order, and when they are dropped.
#include <algorithm>

#include "EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zumlo::testing {
namespace {

class DelayedCalls : public EngineTest {
protected:
    // The frame (counted from 1 after the request) in which the first "<id>.Ping" shows up; 0 if none.
    int FrameOfPing(const std::string& id, int maxFrames) {
        for (int f = 1; f <= maxFrames; ++f) {
            // The trace is searched from its start after every frame, so callers must clear it
            // first or an older Ping would be reported as frame 1.
            Step();
            for (auto& line : Trace())
                if (line == id + ".Ping") return f;
        }
        return 0;
    }
};

TEST_F(DelayedCalls, RunInTheFrameWhereTheirDelayHasPassed) {
    struct Case {
        float delay;
        int frame;  // 1/60 s a frame
    };
    // A call runs in the first frame whose clock has reached the due time: 0.02 s is 1.2 frames,
    // so frame 2. 0.25 s is exactly 15 frames, and rounding in the summed clock must not push it
    // to 16. A delay of 0 still waits for frame 1.
    const Case cases[] = {{0, 1}, {0.01f, 1}, {0.02f, 2}, {0.25f, 15}, {0.3f, 18}, {0.5f, 30}, {1.0f, 60}, {2.0f, 120}};
    Step(7);  // not at time 0: the due time adds to the clock
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Probe* p = AddProbe(scene.CreateObject("o"), "o", false);
        ClearTrace();
        p->Invoke("Ping", c.delay);
        EXPECT_TRUE(Trace().empty());  // never inside the request
        EXPECT_EQ(FrameOfPing("o", 200), c.frame);
        Destroy(p->gameObject());
        Step();
    }
}

TEST_F(DelayedCalls, ANegativeDelayRunsLikeZero) {
    Probe* p = AddProbe(scene.CreateObject("o"), "o", false);
    ClearTrace();
    // The due time lies in the past, which must neither run the call inside the request nor lose
    // it.
    p->Invoke("Ping", -3);
    EXPECT_EQ(FrameOfPing("o", 5), 1);
}

TEST_F(DelayedCalls, CallsDueInOneFrameRunInRequestOrder) {
    Probe* a = AddProbe(scene.CreateObject("a"), "a", false);
    Probe* b = AddProbe(scene.CreateObject("b"), "b", false);
    Step();
    ClearTrace();
    // All due in the second frame from now, whatever their own delays.
    b->Invoke("Pong", 0.03f);
    a->Invoke("Ping", 0.02f);
    b->Invoke("Ping", 0.025f);
    a->Invoke("Pong", 0.02f);
    Step(2);
    EXPECT_EQ(Trace(), (Strings{"b.Pong", "a.Ping", "b.Ping", "a.Pong"}));
}

TEST_F(DelayedCalls, RepeatedRequestsEachRun) {
    Probe* a = AddProbe(scene.CreateObject("a"), "a", false);
    Step();
    ClearTrace();
    a->Invoke("Ping", 0.1f);
    a->Invoke("Ping", 0.1f);
    a->Invoke("Ping", 0.5f);
    // 40 frames are about 0.67 s, enough for the last request at 0.5 s. Requests with the same
    // name and delay are kept apart, not merged.
    Step(40);
    EXPECT_EQ(Trace(), (Strings{"a.Ping", "a.Ping", "a.Ping"}));
}

TEST_F(DelayedCalls, ACallRequestedDuringAFrameWaitsForALaterFrame) {
    struct Case {
        const char* what;
        bool fromUpdate;  // else from a delayed call of this frame's pass
    };
    for (const Case c : {Case{"from a per-frame callback", true}, Case{"from a delayed call", false}}) {
        SCOPED_TRACE(c.what);
        Probe* a = AddProbe(scene.CreateObject("a"), "a", false);
        Step();
        int requestFrame = 0;
        if (c.fromUpdate) {
            a->onUpdate = [&](Probe& self) {
                // Update runs every frame, so the remembered frame number also serves as a flag
                // that allows a single request.
                if (requestFrame) return;
                requestFrame = static_cast<int>(Time::frameCount);
                self.Invoke("Ping", 0);
            };
        } else {
            // Fails the test if Ping runs in the very pass that requested it. It is taken off
            // again before the frame in which Ping is due.
            a->onPing = [&](Probe&) { ADD_FAILURE() << "only Again's own Ping is expected"; };
            a->Invoke("Again", 0);  // Again requests Ping with no delay while the pass runs
        }
        ClearTrace();
        Step();
        if (c.fromUpdate) {
            EXPECT_TRUE(Trace().empty());
        } else {
            EXPECT_EQ(Trace(), (Strings{"a.Again"}));
        }
        a->onPing = nullptr;
        Step();
        EXPECT_EQ(Trace().back(), "a.Ping");
        Step(3);
        // Three further frames show that the call is used up once it has run.
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a.Ping"), 1);
        Destroy(a->gameObject());
        Step();
    }
}

TEST_F(DelayedCalls, HiddenOrSwitchedOffStillRunsDestroyedIsDropped) {
    struct Case {
        const char* what;
        std::function<void(Probe*)> act;
        bool runs;
    };
    const Case cases[] = {
        {"object hidden", [](Probe* p) { p->gameObject()->SetActive(false); }, true},
        {"parent hidden", [](Probe* p) { p->transform().parent()->gameObject()->SetActive(false); }, true},
        {"component switched off", [](Probe* p) { p->setEnabled(false); }, true},
        {"object destroyed", [](Probe* p) { Destroy(p->gameObject()); }, false},
        {"parent destroyed", [](Probe* p) { Destroy(p->transform().parent()->gameObject()); }, false},
        {"component destroyed", [](Probe* p) { Destroy(p); }, false},
        {"object destroyed after a delay shorter than the call's",
         [](Probe* p) { Destroy(p->gameObject(), 0.1f); }, false},
        {"object destroyed after a delay longer than the call's", [](Probe* p) { Destroy(p->gameObject(), 1); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held by a handle because one case destroys the parent; the check at the end of the loop
        // then sees it empty instead of using a dangling pointer.
        Ref<GameObject> parent(scene.CreateObject("parent"));
        Probe* p = AddProbe(scene.CreateObject("o", parent.get()), "o", false);
        Step();
        // 0.25 s is 15 frames, of which 3 pass before the action. The call is then due 12 frames
        // later, after a destroy delayed by 0.1 s (6 frames) but before one delayed by 1 s (60
        // frames).
        p->Invoke("Ping", 0.25f);
        Step(3);
        c.act(p);
        ClearTrace();
        Step(30);
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "o.Ping"), c.runs ? 1 : 0);
        if (parent) Destroy(parent.get());
        // More than a second, so that a destroy still waiting from this case is over before the
        // next one begins.
        Step(61);
    }
}

TEST_F(DelayedCalls, ACallThatDestroysAnotherDropsTheOthersCallOfTheSamePass) {
    Probe* a = AddProbe(scene.CreateObject("a"), "a", false);
    Probe* b = AddProbe(scene.CreateObject("b"), "b", false);
    // Both calls are due in the same frame and a asked first, so b is destroyed while its own call
    // is already waiting its turn. The pass has to check each target again just before calling it.
    a->onPing = [b](Probe&) { Destroy(b); };
    Step();
    a->Invoke("Ping", 0.1f);
    b->Invoke("Ping", 0.1f);
    ClearTrace();
    Step(10);
    EXPECT_EQ(Trace(), (Strings{"a.Ping", "b.OnDisable", "b.OnDestroy"}));
}

TEST_F(DelayedCalls, AnUnknownNameIsLoggedAndSkipped) {
    Probe* a = AddProbe(scene.CreateObject("a"), "a", false);
    Step();
    Log::Clear();
    // The name is looked up when the call is due, and a failed lookup must not hold up the valid
    // call queued behind it.
    a->Invoke("NoSuchThing", 0);
    a->Invoke("Ping", 0);
    ClearTrace();
    Step();
    EXPECT_EQ(Trace(), (Strings{"a.Ping"}));
    EXPECT_TRUE(Log::Contains("delayed call 'NoSuchThing' is not an operation of this component"));
}

TEST_F(DelayedCalls, ACopyDoesNotInheritTheOriginalsCalls) {
    GameObject* o = scene.CreateObject("o");
    Probe* p = AddProbe(o, "o", false);
    p->Invoke("Ping", 0.1f);
    GameObject* copy = scene.Instantiate(o);
    // The copy takes over the id "o" as well, so it is renamed to tell its calls from the
    // original's in the trace.
    copy->GetComponent<Probe>()->id = "copy";
    Step();
    ClearTrace();
    // Together with the frame above this makes 11 frames, past the 6 that 0.1 s takes, so an
    // inherited call would have shown up as copy.Ping.
    Step(10);
    EXPECT_EQ(Trace(), (Strings{"o.Ping"}));
}

}  // namespace
}  // namespace zumlo::testing
