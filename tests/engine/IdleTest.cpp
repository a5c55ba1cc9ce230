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

#include "platform/net/HttpClient.h"

namespace zumlo::testing {
namespace {

class StartupBackend : public IdleBackend {
public:
    void StartupOver() override { overAtFrame.push_back(static_cast<int>(idles.size())); }
    std::vector<int> overAtFrame;  // the frames waited for before each call
};

// A transfer asked for while the scene starts waits, without the network library, until the first picture
// has settled; then it starts at once, even though the settled window could sleep.
TEST(Startup, EndsWhenThePictureSettlesAndStartsTheTransfersAsked) {
    net::Http::SetLocalOnly(true);
    StartupBackend backend;
    Engine engine{backend};
    engine.scene().CreateObject("o")->AddComponent<Sprite>()->spriteName = "tile";
    auto lookup = net::HttpRequest::Get("http://127.0.0.1:9/json", 1);
    for (int i = 0; i < 3; ++i) engine.Step();
    EXPECT_TRUE(backend.overAtFrame.empty());
    EXPECT_FALSE(lookup->isDone());
    EXPECT_EQ(net::Http::Active(), 1u);
    for (int i = 0; i < 3 && backend.overAtFrame.empty(); ++i) engine.Step();
    ASSERT_EQ(backend.overAtFrame.size(), 1u);
    EXPECT_TRUE(backend.idles.back());
    EXPECT_EQ(backend.wakes.back(), 0);  // the transfer starts with the next frame, not with the next input
    for (int i = 0; i < 30; ++i) engine.Step();
    EXPECT_EQ(backend.overAtFrame.size(), 1u);  // once
}

TEST(Startup, EndsAQuarterSecondInWhenThePictureKeepsMoving) {
    StartupBackend backend;
    Engine engine{backend};
    auto* tween = engine.scene().CreateObject("o")->AddComponent<TweenScale>();
    engine.scene().objects().back()->AddComponent<Sprite>()->spriteName = "tile";
    tween->Begin({1, 1, 1}, {2, 2, 2}, 5);
    for (int i = 0; i < 60; ++i) engine.Step();
    ASSERT_EQ(backend.overAtFrame.size(), 1u);
    EXPECT_EQ(backend.overAtFrame[0], static_cast<int>(Engine::kStartupSeconds * 60) - 1);
    EXPECT_FALSE(backend.idles[backend.overAtFrame[0]]);
}

}  // namespace
}  // namespace zumlo::testing
