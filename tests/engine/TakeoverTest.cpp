// A full-screen view in front of the game: the game stands still, the view runs, buttons still click.
#include "EngineFixture.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Tween.h"

namespace zumlo::testing {
namespace {

// Runs the engine with a takeover callback in place and checks what stops and what goes on.
// Updates, tweens, delayed calls and the game clock stand still, while the callback, the engine's
// run time and UI clicks carry on. The fixture holds a game object with a probe and a component
// that records pause notices, plus counters fed by the callback. The takeover is set through
// static Application calls, so it is shared state that has to be ended before the fixture goes.
class Pausable : public Behaviour<Pausable> {
public:
    // Notices in order of arrival. One pause and its end give {true, false}; a repeated true would
    // mean the same pause was announced twice.
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

class Takeover : public EngineTest {
protected:
    Takeover() {
        game = ProbeObject("game", nullptr, false);
        pause = game->AddComponent<Pausable>();
    }
    // The callback points into this fixture, so it must be dropped before the counters go, also
    // when a failed check leaves a test early. Tests that have ended the takeover themselves reach
    // this too, so a second end has to do no harm.
    ~Takeover() override { Application::EndTakeover(); }
    void Begin() {
        Application::BeginTakeover([this](float dt) { viewTime += dt; ++viewFrames; });
    }
    Probe* probe() { return game->GetComponent<Probe>(); }

    GameObject* game = nullptr;
    Pausable* pause = nullptr;
    float viewTime = 0;
    int viewFrames = 0;
};

TEST_F(Takeover, TheGameStandsStillWhileTheViewRunsOnRealFrameTime) {
    auto* tween = game->AddComponent<TweenPosition>();
    tween->Begin({0, 0, 0}, {60, 0, 0}, 1);
    Step(6);
    // At 60 frames a second 0.1 s is six frames, far fewer than the 30 spent in the view below, so
    // a delay counting real time would fire there.
    probe()->Invoke("Ping", 0.1f);  // due 6 frames of game time from now
    const int updates = probe()->updates;
    const double clock = Time::timeAsDouble;
    const double run = engine.runTime();
    const float x = game->transform.localPosition.x;
    // Leaves the trace empty, so anything found later was called during or after the takeover.
    ClearTrace();

    Begin();
    Step(30);
    EXPECT_EQ(probe()->updates, updates);
    EXPECT_TRUE(Trace().empty());  // no delayed call
    // Compared exactly: the clock must not have been touched at all, not just advanced a little.
    EXPECT_EQ(Time::timeAsDouble, clock);
    EXPECT_EQ(game->transform.localPosition.x, x);
    EXPECT_EQ(viewFrames, 30);
    // Thirty frames of 1/60 s; the tolerance covers the rounding of a float sum.
    EXPECT_NEAR(viewTime, 0.5, 1e-4);
    EXPECT_NEAR(engine.runTime() - run, 0.5, 1e-4);
    EXPECT_EQ(pause->seen, (std::vector<bool>{true}));

    Application::EndTakeover();
    Step(5);
    EXPECT_TRUE(Trace().empty());  // the delay counts game time only: one frame still to go
    Step();
    EXPECT_EQ(Trace(), (Strings{"game.Ping"}));
    EXPECT_EQ(probe()->updates, updates + 6);
    EXPECT_EQ(pause->seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(viewFrames, 30);
}

TEST_F(Takeover, ItsButtonStillClicksAndMayEndIt) {
    scene.CreateObject("camera")->AddComponent<Camera>()->orthographicSize = 480.0f / UIRoot::kUnitsPerWorld;
    GameObject* root = scene.CreateObject("UI Root");
    root->AddComponent<UIRoot>();
    GameObject* close = scene.CreateObject("Close", root);
    close->AddComponent<BoxCollider>()->size = {100, 100, 1};
    int clicks = 0;
    close->AddComponent<Button>()->onClick.push_back([&] {
        ++clicks;
        Application::EndTakeover();
    });
    Step();
    Begin();
    Step();
    // Pixel (270, 480) is the centre of the 540 x 960 screen, where the button lies.
    backend.QueuePointer({PointerEvent::Type::Down, 270, 480});
    Step();
    backend.QueuePointer({PointerEvent::Type::Up, 270, 480});
    // Clicks are handled before the view's update. The two frames before this one make two view
    // updates, and the handler ends the takeover before a third.
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Application::takeoverActive());
    EXPECT_EQ(viewFrames, 2);  // the frame of the click runs no view update once it has ended
    // Taken after the frame of the click, so the test leaves open whether the game already updated
    // in it and asks for exactly one update in the next.
    const int updates = probe()->updates;
    Step();
    EXPECT_EQ(probe()->updates, updates + 1);
}

TEST_F(Takeover, WhatIsDestroyedMeanwhileGoesAtTheEndOfTheFrame) {
    GameObject* tile = ProbeObject("tile", nullptr, false);
    Ref<GameObject> ref(tile);
    Destroy(game, 0.1f);  // a delay counts game time, which stands still
    Ref<GameObject> delayed(game);
    Step();
    // Called again on later frames, when the tile is already gone, hence the check. The handle is
    // held by copy, so the callback does not depend on the local one.
    Application::BeginTakeover([ref](float) {
        if (ref) Destroy(ref.get());
    });
    ClearTrace();
    Step();
    EXPECT_FALSE(ref);
    // A destroy without delay does not wait for game time: both callbacks arrive in the frame that
    // asked for it, OnDisable first.
    EXPECT_EQ(Trace(), (Strings{"tile.OnDisable", "tile.OnDestroy"}));
    // Well past the 0.1 s delay in real time, yet the object must survive.
    Step(20);
    EXPECT_TRUE(delayed);
    Application::EndTakeover();
    // One of the six frames of delay ran before the takeover, so about five are left; six leave
    // room for rounding.
    Step(6);
    EXPECT_FALSE(delayed);
}

// Lost focus and an open view are two reasons for one pause. The scene hears true when the first
// reason begins and false when the last one ends; an overlap in between adds no notice.
TEST_F(Takeover, TheSceneHearsOnePauseForFocusAndViewTogether) {
    struct Case {
        const char* what;
        std::function<void()> steps;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"focus lost during the view, view ends, focus back",
         [this] {
             Begin();
             Step();
             backend.QueueFocusLost();
             Step();
             // Focus is still lost here, so the end of the view must not wake the game.
             Application::EndTakeover();
             Step();
             backend.QueueFocusGained();
             Step();
         },
         {true, false}},
        {"view during a focus pause, focus back, view ends",
         [this] {
             backend.QueueFocusLost();
             Step();
             Begin();
             Step();
             backend.QueueFocusGained();
             Step();
             Application::EndTakeover();
             Step();
         },
         {true, false}},
        {"a view begun again replaces the first", [this] {
             Begin();
             Step();
             // Begun twice but ended once: takeovers do not nest, so a single end is enough to
             // resume.
             Begin();
             Step();
             Application::EndTakeover();
             Step();
         },
         {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The object is shared by the cases. Each has to end unpaused, or the next would miss its
        // opening true.
        pause->seen.clear();
        c.steps();
        EXPECT_EQ(pause->seen, c.expected);
    }
}

}  // namespace
}  // namespace zumlo::testing
