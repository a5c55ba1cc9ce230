// The pointer as the game sees it frame by frame, and button clicks through the UI layer.
#include <optional>

#include "EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"

namespace zumlo::testing {
namespace {

using Type = PointerEvent::Type;

// Feeds scripted pointer events through whole engine frames and checks what Input reports and
// which buttons respond. Events are queued in the backend, Step runs the frames, and the tests
// then read Input, the recorded clicks, the last hit or the sprite's colour. A press and a release
// queued together are seen in separate frames, so tests step further after the last event before
// they judge the result. Pointer state and scene objects outlive a table row, so rows release the
// pointer and clear or destroy what the next one must not see.
struct FrameSeen {
    bool down, held, up;
    float x;
};
// Lets EXPECT_EQ compare whole vectors of frames. Comparing x exactly is fine here because the
// tables use small whole numbers, which a float holds exactly.
bool operator==(const FrameSeen& a, const FrameSeen& b) {
    return a.down == b.down && a.held == b.held && a.up == b.up && a.x == b.x;
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// FrameSeen; otherwise a failure prints raw bytes.
void PrintTo(const FrameSeen& f, std::ostream* os) {
    *os << "{down " << f.down << ", held " << f.held << ", up " << f.up << ", x " << f.x << "}";
}

class Pointer : public EngineTest {
protected:
    // Events for each frame; returns what Input reported in each.
    std::vector<FrameSeen> Run(const std::vector<std::vector<PointerEvent>>& frames, int extraFrames) {
        std::vector<FrameSeen> seen;
        // The extra frames get no events. They show what was put off from an earlier frame and
        // when an edge goes away again.
        for (size_t i = 0; i < frames.size() + static_cast<size_t>(extraFrames); ++i) {
            if (i < frames.size())
                for (auto& e : frames[i]) backend.QueuePointer(e);
            Step();
            seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                            Input::mousePosition().x});
        }
        return seen;
    }
};

TEST_F(Pointer, FrameByFrameTable) {
    struct Case {
        const char* what;
        std::vector<std::vector<PointerEvent>> frames;
        int extra;
        std::vector<FrameSeen> expected;
    };
    // Each expected row is down, held, up, x. In the tap with moves, frame 1 takes the press and
    // the move to 50 and stops before the release; frame 2 takes the release at 60 and the move to
    // 70, so it reports up with x 70. Held is already false in the frame that reports up.
    const Case cases[] = {
        {"press, hold, release: each edge lasts one frame",
         {{{Type::Down, 10, 5}}, {}, {{Type::Up, 12, 5}}},
         1,
         {{true, true, false, 10}, {false, true, false, 10}, {false, false, true, 12}, {false, false, false, 12}}},
        {"press and release in one frame are seen in two frames",
         {{{Type::Down, 10, 5}, {Type::Up, 11, 5}}},
         2,
         {{true, true, false, 10}, {false, false, true, 11}, {false, false, false, 11}}},
        {"release and press again in one frame",
         {{{Type::Down, 10, 5}}, {{Type::Up, 20, 5}, {Type::Down, 30, 5}}},
         1,
         {{true, true, false, 10}, {false, false, true, 20}, {true, true, false, 30}}},
        {"moves while held give the last position",
         {{{Type::Down, 10, 5}}, {{Type::Move, 15, 5}, {Type::Move, 40, 5}}},
         0,
         {{true, true, false, 10}, {false, true, false, 40}}},
        {"a tap whose release comes with moves keeps them in order",
         {{{Type::Down, 10, 5}, {Type::Move, 50, 5}, {Type::Up, 60, 5}, {Type::Move, 70, 5}}},
         2,
         {{true, true, false, 50}, {false, false, true, 70}, {false, false, false, 70}}},
        {"a second press without a release is ignored",
         {{{Type::Down, 10, 5}}, {{Type::Down, 20, 5}}},
         0,
         {{true, true, false, 10}, {false, true, false, 20}}},
        {"a release without a press is ignored",
         {{{Type::Up, 10, 5}}},
         0,
         {{false, false, false, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.frames, c.extra), c.expected);
        // Leave the pointer released for the next case.
        backend.QueuePointer({Type::Up, 0, 0});
        // The first step delivers the release and the second lets its up edge pass, so the next
        // row starts with down, held and up all false.
        Step(2);
    }
}

// A UI root where one pointer pixel is one local unit: 540 x 960 pixels, origin at the centre.
class Buttons : public EngineTest {
protected:
    Buttons() {
        // The orthographic size is half the height of the view, so 480 local units, turned into
        // world units, show 960 from top to bottom.
        scene.CreateObject("camera")->AddComponent<Camera>()->orthographicSize = 480.0f / UIRoot::kUnitsPerWorld;
        root = scene.CreateObject("UI Root");
        root->AddComponent<UIRoot>();
    }
    Button* MakeButton(const std::string& name, float x, float y, float z = 0) {
        GameObject* o = scene.CreateObject(name, root);
        o->transform.localPosition = {x, y, z};
        auto* box = o->AddComponent<BoxCollider>();
        // A button at x 0 reaches from -50 to 50, and Top at x 40 from -10 to 90, so x 30 lies on
        // both and x -30 on A alone.
        box->size = {100, 100, 1};
        // The opacity of 0.5 differs from the pressed colour's 1, so a test can tell which of the
        // two a press kept.
        o->AddComponent<Sprite>()->color = {1, 1, 1, 0.5f};
        auto* b = o->AddComponent<Button>();
        b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
        b->onClick.push_back([this, name] { clicks.push_back(name); });
        return b;
    }
    // Moves the origin from the centre to the corner the backend counts from: (0, 0) becomes (270,
    // 480), half of 540 x 960.
    void Pointer(Type type, float x, float y) { backend.QueuePointer({type, x + 270, y + 480}); }

    GameObject* root = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(Buttons, AClickNeedsThePressAndTheReleaseOverTheSameButton) {
    struct Case {
        const char* what;
        Vec3 press, release;
        Strings expected;
    };
    // "A" at (0, 0), "B" at (200, 0), "Top" over the right half of A at (40, 0) nearer the viewer.
    const Case cases[] = {
        {"press and release on A", {-30, 0}, {-45, 20}, {"A"}},
        {"press on A, slide off, release on B", {-30, 0}, {200, 0}, {}},
        {"press on B, release on A", {200, 0}, {-30, 0}, {}},
        {"press on nothing, release on A", {-200, 300}, {-30, 0}, {}},
        {"press on A, release on nothing", {-30, 0}, {-200, 300}, {}},
        {"where Top lies over A, Top takes the press", {30, 0}, {30, 0}, {"Top"}},
    };
    MakeButton("A", 0, 0);
    MakeButton("B", 200, 0);
    MakeButton("Top", 40, 0, -10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        Pointer(Type::Down, c.press.x, c.press.y);
        Step();
        // The slide gets a frame of its own while the pointer is held, so the button sees the
        // pointer leave before the release comes.
        Pointer(Type::Move, c.release.x, c.release.y);
        Step();
        Pointer(Type::Up, c.release.x, c.release.y);
        Step(2);
        EXPECT_EQ(clicks, c.expected);
    }
}

TEST_F(Buttons, ATapInOneFrameClicksOnce) {
    MakeButton("A", 0, 0);
    Pointer(Type::Down, 0, 0);
    Pointer(Type::Up, 0, 0);
    // The press and the release take one frame each although they were queued together; the third
    // frame would show a second click.
    Step(3);
    EXPECT_EQ(clicks, (Strings{"A"}));
}

TEST_F(Buttons, AHiddenSwitchedOffOrDestroyedButtonIsNotClicked) {
    struct Case {
        const char* what;
        std::function<void(Button*)> act;
        // True runs act before the press, so the button must not take it; false runs act after a
        // frame of holding, so a press already taken must come to nothing.
        bool beforePress;
    };
    const Case cases[] = {
        {"hidden", [](Button* b) { b->gameObject()->SetActive(false); }, true},
        {"button switched off", [](Button* b) { b->setEnabled(false); }, true},
        {"collider switched off", [](Button* b) { b->gameObject()->GetComponent<BoxCollider>()->setEnabled(false); },
         true},
        {"hidden while held", [](Button* b) { b->gameObject()->SetActive(false); }, false},
        {"destroyed while held", [](Button* b) { Destroy(b->gameObject()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        Button* b = MakeButton("A", 0, 0);
        // Turns false once the object is destroyed, so the cleanup below does not destroy it a
        // second time.
        Ref<GameObject> obj(b->gameObject());
        if (c.beforePress) c.act(b);
        Pointer(Type::Down, 0, 0);
        Step();
        if (!c.beforePress) c.act(b);
        Step();
        Pointer(Type::Up, 0, 0);
        Step(2);
        EXPECT_TRUE(clicks.empty());
        // A button left at the centre would lie under the next case's button and could take its
        // press.
        if (obj) Destroy(obj.get());
        Step();
    }
}

TEST_F(Buttons, TheLastHitIsTheColliderUnderThePressAndThePressedTintIsUndone) {
    Button* a = MakeButton("A", 0, 0);
    auto* sprite = a->gameObject()->GetComponent<Sprite>();
    Pointer(Type::Down, 10, 10);
    Step();
    EXPECT_EQ(UICamera::lastHit(), a->gameObject()->GetComponent<BoxCollider>());
    EXPECT_EQ(sprite->color.r, 0.5f);
    EXPECT_EQ(sprite->color.a, 0.5f);  // the tint keeps the widget's own opacity
    // Released away from the button: the tint must go even when there is no click.
    Pointer(Type::Up, 300, 300);
    Step();
    EXPECT_EQ(sprite->color.r, 1);
    Pointer(Type::Down, -200, 300);
    Step();
    // A press on nothing clears the last hit instead of leaving the earlier collider there.
    EXPECT_EQ(UICamera::lastHit(), nullptr);
}

// The sprite's own colour is what a button rests in, whoever set it and whenever.
TEST_F(Buttons, APressShadesTheSpritesOwnColourAndTheReleaseGivesItBack) {
    // An empty pressedColor asks for the darkened rest colour, and an empty recolourWhileHeld
    // means that nobody touches the sprite during the press.
    struct Case {
        const char* what;
        std::optional<Color> pressedColor;
        std::optional<Color> recolourWhileHeld;
        Color whileHeld, afterwards;
    };
    const Color rest{0.2f, 0.6f, 0.4f, 0.5f}, theme{0.9f, 0.1f, 0.3f, 0.5f};
    // Without a pressed colour each channel is multiplied by 0.85, so the rest's 0.2, 0.6, 0.4
    // become 0.17, 0.51, 0.34. The opacity stays 0.5 in every row, even where the pressed colour
    // says 1.
    const Case cases[] = {
        {"a pressed colour given", Color{0.1f, 0.1f, 0.1f, 1}, std::nullopt, {0.1f, 0.1f, 0.1f, 0.5f}, rest},
        {"no pressed colour: the rest darkened", std::nullopt, std::nullopt, {0.2f * 0.85f, 0.6f * 0.85f, 0.4f * 0.85f, 0.5f},
         rest},
        {"a theme recolours it while held", std::nullopt, theme, theme, theme},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Button* b = MakeButton(c.what, 0, 0);
        b->pressedColor = c.pressedColor;
        auto* sprite = b->gameObject()->GetComponent<Sprite>();
        sprite->color = rest;  // given after the button was made, as the builders and themes do
        for (int round = 0; round < 2; ++round) {
            Pointer(Type::Down, 0, 0);
            Step();
            // The release must not put back the colour from before the press over this one: the
            // theme row expects the theme afterwards too.
            if (c.recolourWhileHeld) sprite->color = *c.recolourWhileHeld;
            EXPECT_EQ(sprite->color, c.whileHeld);
            Pointer(Type::Up, round == 0 ? 300 : 0, round == 0 ? 300 : 0);  // slid off, then a click
            Step();
            EXPECT_EQ(sprite->color, c.afterwards) << "round " << round;
            // The theme row ends the round in the theme's colour, so the second round needs the
            // rest colour set again.
            sprite->color = rest;
        }
        Destroy(b->gameObject());
        Step();
    }
}

TEST_F(Buttons, AHandlerMayDestroyItsOwnButton) {
    Button* a = MakeButton("A", 0, 0);
    // This is the button's second handler, next to the one that records the click, so the button
    // goes while its own list of handlers is in use.
    a->onClick.push_back([a] { Destroy(a->gameObject()); });
    Ref<Button> ref(a);
    Pointer(Type::Down, 0, 0);
    Step();
    Pointer(Type::Up, 0, 0);
    Step(2);
    EXPECT_EQ(clicks, (Strings{"A"}));
    // The raw pointer must not be used after the steps above; the Ref is what can still be asked.
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace zumlo::testing
