// Start-up, per-frame, enable and disable callbacks; hidden parents; re-parenting; templates and copies.
#include "EngineFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Widget.h"

namespace zumlo::testing {
namespace {

class Callbacks : public EngineTest {};

TEST_F(Callbacks, AwakeAndEnableAtOnceStartBeforeTheFirstUpdate) {
    // ProbeObject runs Awake and OnEnable before it returns, while Start waits for the next frame.
    // The trace is not cleared in between, so the second check sees the whole history: one Start,
    // then one Update for each of the two frames.
    ProbeObject("a");
    EXPECT_EQ(Trace(), (Strings{"a.Awake", "a.OnEnable"}));
    Step(2);
    EXPECT_EQ(Trace(), (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

// Each case starts from a started object "a" (parent "root") and checks the callbacks of the next frames.
TEST_F(Callbacks, ShowingHidingAndSwitchingTable) {
    struct Case {
        const char* what;
        std::function<void(GameObject* root, GameObject* a, Probe* p)> act;
        Strings expected;  // trace of the action plus two frames
    };
    const Case cases[] = {
        {"hiding the object stops its updates", [](GameObject*, GameObject* a, Probe*) { a->SetActive(false); },
         {"a.OnDisable"}},
        {"hiding the parent stops them too", [](GameObject* r, GameObject*, Probe*) { r->SetActive(false); },
         {"a.OnDisable"}},
        {"hidden and shown again in one go: both callbacks, updates go on, no second Start",
         [](GameObject*, GameObject* a, Probe*) {
             a->SetActive(false);
             a->SetActive(true);
         },
         {"a.OnDisable", "a.OnEnable", "a.Update", "a.Update"}},
        {"switching the component off", [](GameObject*, GameObject*, Probe* p) { p->setEnabled(false); },
         {"a.OnDisable"}},
        {"switching it off twice calls back once",
         [](GameObject*, GameObject*, Probe* p) {
             p->setEnabled(false);
             p->setEnabled(false);
         },
         {"a.OnDisable"}},
        {"switching it off under a hidden parent calls nothing, showing the parent calls nothing",
         [](GameObject* r, GameObject*, Probe* p) {
             r->SetActive(false);
             // Hiding the parent has already disabled the component in effect, so clearing its own
             // flag changes nothing it could be told about. When the parent is shown again that
             // flag still holds it off, hence no OnEnable.
             p->setEnabled(false);
             r->SetActive(true);
         },
         {"a.OnDisable"}},
        {"hiding an object below a hidden parent calls nothing more",
         [](GameObject* r, GameObject* a, Probe*) {
             r->SetActive(false);
             a->SetActive(false);
             r->SetActive(true);
         },
         {"a.OnDisable"}},
        {"moving it under a hidden object disables it", [](GameObject* r, GameObject* a, Probe*) {
             // The hidden object is made at the top of the scene, not under root, so the move
             // alone takes the probe from a visible place to a hidden one.
             GameObject* hidden = r->scene()->CreateObject("hidden");
             hidden->SetActive(false);
             a->transform.SetParent(&hidden->transform);
         },
         {"a.OnDisable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* root = scene.CreateObject("root");
        GameObject* a = ProbeObject("a", root);
        Probe* p = a->GetComponent<Probe>();
        // This frame uses up Awake, OnEnable and Start, so after the clearing the trace holds only
        // what the action causes.
        Step();
        ClearTrace();
        c.act(root, a, p);
        Step(2);
        EXPECT_EQ(Trace(), c.expected);
        Destroy(root);
        // The last case moves a out from under root, so destroying root alone would leave it
        // behind for later checks.
        Destroy(a);
        Step();
    }
}

TEST_F(Callbacks, BelowAHiddenParentNothingRunsUntilItIsShown) {
    GameObject* root = scene.CreateObject("root");
    root->SetActive(false);
    GameObject* a = ProbeObject("a", root);
    // Not even Awake may run here. It is put off until the object is first visible in the
    // hierarchy, and then runs inside the parent's SetActive call, not in a later frame.
    Step(3);
    EXPECT_TRUE(Trace().empty());
    root->SetActive(true);
    EXPECT_EQ(Trace(), (Strings{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(Trace(), (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
    (void)a;
}

TEST_F(Callbacks, ASwitchedOffComponentAwakesButStartsOnlyWhenSwitchedOn) {
    GameObject* o = scene.CreateObject("o");
    // The object is hidden while the component is added so that it can be switched off before it
    // awakes. On a visible object AddProbe would run Awake and OnEnable at once.
    o->SetActive(false);
    Probe* p = AddProbe(o, "a");
    p->setEnabled(false);
    o->SetActive(true);
    Step(2);
    EXPECT_EQ(Trace(), (Strings{"a.Awake"}));
    // Start was never used up while the component was off, so it still comes before the first
    // Update. OnEnable runs at once, Start in the following frame.
    p->setEnabled(true);
    Step();
    EXPECT_EQ(Trace(), (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Callbacks, AComponentAddedDuringAFrameStartsOnTheNext) {
    GameObject* o = ProbeObject("a");
    Step();
    o->GetComponent<Probe>()->onUpdate = [](Probe& self) {
        // The counter stands at 1 after the first frame and goes up before this hook runs, so the
        // addition happens in the first of the next two frames, and just once.
        if (self.updates == 2) self.gameObject()->AddComponent<Probe>("b");
    };
    ClearTrace();
    Step(2);
    // The new component awakes in the middle of the first frame but gets no Update there. In the
    // second frame its Start comes before all updates, even that of the older a.
    EXPECT_EQ(Trace(), (Strings{"a.Update", "b.Awake", "b.OnEnable", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(Callbacks, ApplicationPauseReachesLiveEnabledComponents) {
    struct Pausable : Behaviour<Pausable> {
        std::vector<bool> seen;
        void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    };
    auto* shown = scene.CreateObject("shown")->AddComponent<Pausable>();
    GameObject* h = scene.CreateObject("hidden");
    auto* hidden = h->AddComponent<Pausable>();
    // Hidden before the first focus change, so this component must miss both the pause and the
    // resume.
    h->SetActive(false);
    Step();
    backend.QueueFocusLost();
    Step();
    backend.QueueFocusLost();  // already paused: not told twice
    Step();
    backend.QueueFocusGained();
    Step();
    // Two focus losses and one gain give one true and one false: a call is made when the paused
    // state changes, not for each event.
    EXPECT_EQ(shown->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(hidden->seen.empty());
}

TEST_F(Callbacks, ReParentingKeepsThePlaceOnScreenOrTheLocalValues) {
    struct Case {
        bool worldPositionStays;
        Vec3 expectedLocalPosition, expectedLocalScale;
        float expectedLocalAngle;
    };
    // From A (at (100, 50), scale 2) to B (at (-20, 10), scale 0.5, turned 90 degrees).
    // The child sits at local (10, 5), scale 1, angle 30 under A: world (120, 60), scale 2, angle 30.
    // Under B that is local: offset (140, 50) / 0.5 = (280, 100), unturned by 90 degrees -> (100, -280).
    const Case cases[] = {
        {true, {100, -280, 0}, {4, 4, 4}, -60},
        {false, {10, 5, 0}, {1, 1, 1}, 30},
    };
    // Keeping the place on screen also means dividing the scales, 2 / 0.5 = 4, and subtracting the
    // angles, 30 - 90 = -60. Otherwise the local values are carried over as they are and the child
    // jumps on screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldPositionStays ? "keeping the place on screen" : "keeping the local values");
        GameObject* a = scene.CreateObject("A");
        a->transform.localPosition = {100, 50, 0};
        a->transform.localScale = {2, 2, 2};
        GameObject* b = scene.CreateObject("B");
        b->transform.localPosition = {-20, 10, 0};
        b->transform.localScale = {0.5f, 0.5f, 0.5f};
        b->transform.localEulerAngles = {0, 0, 90};
        GameObject* child = scene.CreateObject("child", a);
        child->transform.localPosition = {10, 5, 0};
        child->transform.localEulerAngles = {0, 0, 30};
        // Taken before the move, since the world position is worked out from whichever parent the
        // child has at the time.
        const Vec3 worldBefore = child->transform.position();
        child->transform.SetParent(&b->transform, c.worldPositionStays);
        EXPECT_EQ(child->transform.parent(), &b->transform);
        // Both ends of the link must agree: the old parent lets go of the child as the new one
        // takes it. A child listed twice would be visited twice by any walk down the hierarchy.
        EXPECT_EQ(a->transform.childCount(), 0);
        ASSERT_EQ(b->transform.childCount(), 1);
        EXPECT_EQ(b->transform.GetChild(0), &child->transform);
        const Vec3 lp = child->transform.localPosition;
        EXPECT_NEAR(lp.x, c.expectedLocalPosition.x, 1e-3);
        EXPECT_NEAR(lp.y, c.expectedLocalPosition.y, 1e-3);
        EXPECT_NEAR(child->transform.localScale.x, c.expectedLocalScale.x, 1e-5);
        EXPECT_NEAR(child->transform.localEulerAngles.z, c.expectedLocalAngle, 1e-4);
        if (c.worldPositionStays) {
            const Vec3 worldAfter = child->transform.position();
            EXPECT_NEAR(worldAfter.x, worldBefore.x, 1e-3);
            EXPECT_NEAR(worldAfter.y, worldBefore.y, 1e-3);
            // The local scale 4 under a parent scaled 0.5 gives back the world scale 2.
            EXPECT_NEAR(child->transform.lossyScale().x, 2, 1e-5);
        }
        Destroy(a);
        Destroy(b);
        Step();
    }
}

TEST_F(Callbacks, ReParentingUnderItsOwnChildIsRefused) {
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B", a);
    // Accepting this would close a loop with no root, and walks up or down the hierarchy would not
    // end. The refused call leaves both links as they were, with A at the top.
    a->transform.SetParent(&b->transform);
    EXPECT_EQ(a->transform.parent(), nullptr);
    EXPECT_EQ(b->transform.parent(), &a->transform);
}

// A component that points into its own hierarchy and out of it; it mends nothing itself.
class Holder : public Behaviour<Holder> {
public:
    Part<GameObject> child;
    Ref<Probe> childProbe;
    // Points at an object that is not part of the copied hierarchy, so a copy must keep the same
    // target.
    Ref<GameObject> outside;
    // Handles inside a container have to be re-pointed one by one, just like the single ones.
    std::vector<Ref<Probe>> probes;
};

TEST_F(Callbacks, TemplatesAreNeverStartedUpdatedFoundPickedOrDrawn) {
    GameObject* camera = scene.CreateObject("camera");
    // With a camera present, an empty draw list cannot be put down to there being nothing to draw
    // with.
    camera->AddComponent<Camera>();
    GameObject* t = scene.CreateTemplate("tile");
    AddProbe(t, "t");
    auto* box = t->AddComponent<BoxCollider>();
    // The box surrounds the origin, where the pick is made and through which the ray passes. A
    // live object would therefore be hit by both.
    box->size = {10, 10, 10};
    t->AddComponent<Sprite>()->spriteName = "tile";
    GameObject* inner = ProbeObject("inner", t);  // an object made under a template is one too
    Step(3);
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(inner->isTemplate());
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(scene.Find("tile"), nullptr);
    EXPECT_EQ(Physics::PickTopmost({0, 0, 0}), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -100}, {0, 0, 1}, hit, 1000));
    DrawList frame;
    BuildDrawList(scene, frame);
    EXPECT_TRUE(frame.items.empty());
}

TEST_F(Callbacks, ATemplateMadeUnderALiveObjectIsNotDrawn) {
    scene.CreateObject("camera")->AddComponent<Camera>();
    GameObject* live = scene.CreateObject("live");
    // The parent is visible and live, so drawing has to look at the template state of each object
    // and not just at the top of the hierarchy.
    GameObject* t = scene.CreateTemplate("tile", live);
    t->AddComponent<Sprite>()->spriteName = "tile";
    Step();
    DrawList frame;
    BuildDrawList(scene, frame);
    EXPECT_TRUE(frame.items.empty());
}

TEST_F(Callbacks, InstantiateCopiesTheHierarchyAndPointsCopiesAtCopies) {
    GameObject* outside = scene.CreateObject("outside");
    GameObject* t = scene.CreateTemplate("shape");
    t->tag = "Shape";
    t->transform.localPosition = {1, 2, 3};
    t->transform.localScale = {0.6f, 0.6f, 1};
    // With false the probe leaves Update out of the trace but still counts it in updates.
    AddProbe(t, "shape", false);
    GameObject* tileT = scene.CreateTemplate("tile", t);
    Probe* tileProbe = AddProbe(tileT, "tile", false);
    auto* holder = t->AddComponent<Holder>();
    holder->child = tileT;
    holder->childProbe = Ref<Probe>(tileProbe);
    holder->outside = outside;
    GameObject* gone = scene.CreateObject("gone");
    holder->probes = {Ref<Probe>(tileProbe), Ref<Probe>(AddProbe(gone, "gone", false))};
    scene.Destroy(gone);
    // Carries out the destroy now instead of at the end of a frame, so the handle in the list is
    // already dead when the copy is made.
    scene.FlushDestroyed();
    // Drops the callbacks of the live object made and destroyed above, leaving the trace to the
    // copies.
    ClearTrace();

    GameObject* parent = scene.CreateObject("tray");
    GameObject* copy = scene.Instantiate(t, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->name, "shape");
    EXPECT_EQ(copy->tag, "Shape");
    EXPECT_EQ(copy->transform.parent(), &parent->transform);
    // The template's local values are taken over unchanged; being placed under a parent does not
    // convert them.
    EXPECT_EQ(copy->transform.localPosition, (Vec3{1, 2, 3}));
    EXPECT_EQ(copy->transform.localScale, (Vec3{0.6f, 0.6f, 1}));
    ASSERT_EQ(copy->transform.childCount(), 1);
    GameObject* tileCopy = copy->transform.GetChild(0)->gameObject();
    EXPECT_FALSE(tileCopy->isTemplate());
    EXPECT_EQ(tileCopy->name, "tile");

    auto* h = copy->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    // Links into the hierarchy now lead to the copied child, while the link out of it still leads
    // to the original object. Without the re-pointing, a copy would act on the template's own
    // parts.
    EXPECT_EQ(h->child, tileCopy);
    EXPECT_EQ(h->childProbe.get(), tileCopy->GetComponent<Probe>());
    EXPECT_EQ(h->outside.get(), outside);
    ASSERT_EQ(h->probes.size(), 2u);
    EXPECT_EQ(h->probes[0].get(), tileCopy->GetComponent<Probe>()) << "handles in a list are re-pointed too";
    EXPECT_FALSE(h->probes[1]) << "a handle to a destroyed object stays empty";
    EXPECT_EQ(holder->child, tileT);  // the template is untouched
    EXPECT_EQ(holder->childProbe.get(), tileProbe);

    // Copies are live: awake at once, started on the next frame; the template stays asleep.
    EXPECT_EQ(Trace(), (Strings{"shape.Awake", "shape.OnEnable", "tile.Awake", "tile.OnEnable"}));
    Step();
    // The four callbacks from above plus one Start for each of the two copies make six. Updates
    // are not traced for these probes, so the counters below stand in for them.
    EXPECT_EQ(Trace().size(), 6u);
    EXPECT_EQ(copy->GetComponent<Probe>()->updates, 1);
    EXPECT_EQ(tileProbe->updates, 0);
}

TEST_F(Callbacks, InstantiateTable) {
    struct Case {
        const char* what;
        bool templateHidden, parentIsTemplate, parentHidden;
        bool expectTemplate;
        Strings expectedTrace;  // instantiate plus one frame
    };
    const Case cases[] = {
        {"a hidden template gives a hidden copy that sleeps", true, false, false, false, {}},
        {"a copy under a template is a template", false, true, false, true, {}},
        {"a copy under a hidden parent sleeps until shown", false, false, true, false, {}},
        {"a plain copy runs", false, false, false, false, {"c.Awake", "c.OnEnable", "c.Start", "c.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* t = scene.CreateTemplate("t");
        // The object's own hidden state is part of what gets copied, so this copy sleeps even
        // under a visible parent.
        t->SetActive(!c.templateHidden);
        AddProbe(t, "c");
        GameObject* parent = c.parentIsTemplate ? scene.CreateTemplate("parent") : scene.CreateObject("parent");
        parent->SetActive(!c.parentHidden);
        ClearTrace();
        GameObject* copy = scene.Instantiate(t, parent);
        Step();
        // Whether the copy is a template depends on where it is put, not on its source: the source
        // is a template in every row, but only the row with a template parent expects one.
        EXPECT_EQ(copy->isTemplate(), c.expectTemplate);
        EXPECT_EQ(Trace(), c.expectedTrace);
        // The copy hangs below parent and goes with it; the source template has to be destroyed
        // separately.
        Destroy(parent);
        Destroy(t);
        Step();
    }
}

TEST_F(Callbacks, ACopyOfALiveObjectSkipsWhatIsBeingDestroyed) {
    GameObject* o = scene.CreateObject("o");
    GameObject* gone = scene.CreateObject("gone", o);
    scene.CreateObject("kept", o);
    Destroy(gone);
    // No frame has passed since Destroy, so the doomed child is still attached to the original.
    // Copying it would bring back to life an object already given up.
    GameObject* copy = scene.Instantiate(o);
    ASSERT_EQ(copy->transform.childCount(), 1);
    EXPECT_EQ(copy->transform.GetChild(0)->gameObject()->name, "kept");
}

}  // namespace
}  // namespace zumlo::testing
