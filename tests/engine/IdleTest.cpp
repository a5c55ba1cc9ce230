// When the frame loop may sleep until input: only once the picture has settled, nothing is held, no delayed
// call is due soon, no full-screen view is in front and nobody asked to stay awake.
#include <cmath>

#include "EngineFixture.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"

namespace zumlo::testing {
namespace {

class IdleBackend : public HeadlessBackend {
public:
    void WaitForNextFrame(int, bool idle, double wakeAfter) override {
        idles.push_back(idle);
        wakes.push_back(wakeAfter);
    }
    std::vector<bool> idles;
    std::vector<double> wakes;
};

class Idle : public ::testing::Test {
protected:
    Idle() {
        GameObject* o = engine.scene().CreateObject("o");
        sprite = o->AddComponent<Sprite>();
        sprite->spriteName = "tile";
        probe = o->AddComponent<Probe>("o", false);
    }
    ~Idle() override { Application::EndTakeover(); }
    // Whether the last of `frames` frames was allowed to sleep.
    bool IdleAfter(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step();
        return backend.idles.back();
    }
    IdleBackend backend;
    Engine engine{backend};
    Sprite* sprite = nullptr;
    Probe* probe = nullptr;
};

TEST_F(Idle, SleepsOnlyWhenNothingMovesOrIsAboutToTable) {
    struct Case {
        const char* what;
        std::function<void()> act;  // done after the scene has settled
        int frames;
        bool idle;
    };
    const Case cases[] = {
        {"a settled picture sleeps", [] {}, 4, true},
        {"a change wakes it for the next frames", [this] { sprite->color.r = 0.5f; }, 2, false},
        {"three unchanged frames later it sleeps again", [this] { sprite->color.r = 0.25f; }, 4, true},
        {"a running tween keeps it awake",
         [this] {
             sprite->gameObject()->AddComponent<TweenScale>()->Begin({1, 1, 1}, {2, 2, 2}, 2);
         },
         30, false},
        {"a delayed call lets it sleep until it is due", [this] { probe->Invoke("Ping", 0.4f); }, 5, true},
        {"a held pointer keeps it awake",
         [this] {
             backend.QueuePointer({PointerEvent::Type::Down, 5, 5});
         },
         5, false},
        {"a full-screen view keeps it awake", [] { Application::BeginTakeover([](float) {}); }, 5, false},
        {"asked to stay awake", [] { Application::KeepAwake(1); }, 30, false},
        {"... until the time is up", [] { Application::KeepAwake(0.2f); }, 20, true},
        {"held by a component", [this] { Application::KeepAwake(probe); }, 120, false},
        {"held twice, let go once",
         [this] {
             Application::KeepAwake(probe);
             Application::KeepAwake(probe);
             Application::LetSleep(probe);
         },
         5, true},
        {"a holder that is destroyed lets go",
         [this] {
             Probe* holder = sprite->gameObject()->AddComponent<Probe>("holder", false);
             Application::KeepAwake(holder);
             Destroy(holder);
         },
         5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(IdleAfter(90));  // settled: the earlier case's tween, call or pointer is over
        c.act();
        EXPECT_EQ(IdleAfter(c.frames), c.idle);
        backend.QueuePointer({PointerEvent::Type::Up, 5, 5});
        Application::EndTakeover();
        Application::LetSleep(probe);
        for (auto* tw : sprite->gameObject()->GetComponentsInChildren<TweenScale>()) Destroy(tw);
    }
}

}  // namespace
}  // namespace zumlo::testing

namespace zumlo::testing {
namespace {

// An idle front end sleeps exactly until the next thing falls due: a delayed call, a delayed destruction or a
// service's own wake-up; with none of them, until input.
TEST_F(Idle, SleepsUntilTheNextThingIsDue) {
    ASSERT_TRUE(IdleAfter(90));
    EXPECT_TRUE(std::isinf(backend.wakes.back()));
    probe->Invoke("Ping", 0.5f);
    EXPECT_TRUE(IdleAfter(6));
    EXPECT_NEAR(backend.wakes.back(), 0.5 - 6 / 60.0, 1e-4);
    ASSERT_TRUE(IdleAfter(60));  // the call ran
    GameObject* doomed = engine.scene().CreateObject("doomed");
    Destroy(doomed, 2);
    Application::WakeBy(Time::timeAsDouble + 1);  // asked afresh each frame: this one is gone by the next
    EXPECT_TRUE(IdleAfter(4));
    EXPECT_NEAR(backend.wakes.back(), 2 - 4 / 60.0, 1e-4);
}

}  // namespace
}  // namespace zumlo::testing
