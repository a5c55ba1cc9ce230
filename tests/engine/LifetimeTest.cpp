// Lifetimes: handles that read empty, destruction at the end of the frame or after a delay.
#include <memory>

#include "EngineFixture.h"
#include "platform/core/Ref.h"

namespace zumlo::testing {
namespace {

class Lifetime : public EngineTest {};

TEST_F(Lifetime, HandlesReadEmptyOnceTheDestructionHasRun) {
    struct Case {
        const char* what;
        float delay;
        int framesStillAlive;  // frames after which the handles still read the object
    };
    const Case cases[] = {
        {"destroyed now: gone at the end of the next frame", 0, 0},
        {"after 0.5 s: alive for 29 frames, gone at the 30th", 0.5f, 29},
        {"after 1 s", 1.0f, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* obj = ProbeObject("obj", nullptr, false);
        GameObject* child = ProbeObject("child", obj, false);
        Ref<GameObject> objRef(obj), childRef(child);
        Ref<Probe> probeRef(obj->GetComponent<Probe>()), childProbe(child->GetComponent<Probe>());
        Destroy(obj, c.delay);
        Step(c.framesStillAlive);
        EXPECT_TRUE(objRef);
        EXPECT_TRUE(childProbe);
        Step();
        EXPECT_FALSE(objRef);
        EXPECT_FALSE(childRef);
        EXPECT_FALSE(probeRef);
        EXPECT_FALSE(childProbe);
        EXPECT_EQ(probeRef.get(), nullptr);
        EXPECT_EQ(scene.Find("obj"), nullptr);
    }
}

TEST_F(Lifetime, OnDestroyRunsOnceChildrenFirstAfterOnDisable) {
    GameObject* obj = ProbeObject("obj", nullptr, false);
    ProbeObject("child", obj, false);
    Step();
    ClearTrace();
    Destroy(obj);
    Destroy(obj);  // twice: still one destruction
    Step();
    Step();
    EXPECT_EQ(Trace(), (Strings{"child.OnDisable", "child.OnDestroy", "obj.OnDisable", "obj.OnDestroy"}));
}

TEST_F(Lifetime, ADelayedDestroyStillHappensWhileTheObjectIsHidden) {
    GameObject* obj = ProbeObject("obj", nullptr, false);
    Ref<GameObject> ref(obj);
    Destroy(obj, 0.2f);
    obj->SetActive(false);
    Step(12);
    EXPECT_FALSE(ref);
}

TEST_F(Lifetime, AnEarlierDestroyNowWinsOverALaterDelay) {
    GameObject* obj = ProbeObject("obj", nullptr, false);
    Ref<GameObject> ref(obj);
    Destroy(obj, 5);
    Destroy(obj, 0);
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(Lifetime, AReusedAddressLeavesTheOldHandleEmpty) {
    GameObject* obj = ProbeObject("old", nullptr, false);
    Ref<GameObject> oldObj(obj);
    Ref<Probe> oldProbe(obj->GetComponent<Probe>());
    Destroy(obj);
    Step();
    ASSERT_FALSE(oldObj);
    // New objects of the same size usually land on the freed memory; whichever address they get, the old
    // handles must not come back to life and must not equal a handle to the newcomer.
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 64; ++i) {
        GameObject* o = ProbeObject("new", nullptr, false);
        fresh.push_back(o);
        EXPECT_FALSE(oldObj);
        EXPECT_FALSE(oldProbe);
        EXPECT_FALSE(oldObj == Ref<GameObject>(o));
        if (oldObj.raw() == o) {
            EXPECT_EQ(oldObj.get(), nullptr);
            EXPECT_EQ(oldProbe.get(), nullptr);
        }
    }
    Step();
    EXPECT_FALSE(oldObj);
    EXPECT_FALSE(oldProbe);
}

// Handles compare by the object they were made for: once both objects are gone, two handles to different
// objects are still different, a handle to one object equals its copies, and neither equals an empty one.
TEST_F(Lifetime, HandlesCompareByIdentityAfterDestruction) {
    GameObject* a = ProbeObject("a", nullptr, false);
    GameObject* b = ProbeObject("b", nullptr, false);
    Ref<GameObject> refA(a), refB(b), copyA = refA;
    Destroy(a);
    Destroy(b);
    Step();
    ASSERT_FALSE(refA);
    ASSERT_FALSE(refB);
    EXPECT_FALSE(refA == refB);
    EXPECT_TRUE(refA == copyA);
    EXPECT_FALSE(refA == Ref<GameObject>());
    EXPECT_TRUE(refA == nullptr) << "a dead handle still reads as empty";
}

#ifndef NDEBUG
TEST_F(Lifetime, ArrowOnAnEmptyHandleStopsADebugBuild) {
    GameObject* obj = ProbeObject("obj", nullptr, false);
    Ref<GameObject> ref(obj);
    Destroy(obj);
    Step();
    EXPECT_DEATH((void)ref->name, "empty handle");
    EXPECT_DEATH((void)Ref<GameObject>()->name, "empty handle");
}
#endif

class WokenOne : public SharedBehaviour<WokenOne> {
public:
    static inline WokenOne* _instance = nullptr;
};
class StartedOne : public SharedBehaviour<StartedOne, ClaimAt::Start> {
public:
    static inline StartedOne* instance = nullptr;
};

// The first component of a kind to wake (or start) fills its shared instance; a second one does not take it
// over, and destroying the second leaves it alone.
TEST_F(Lifetime, TheFirstComponentHoldsTheSharedInstanceUntilItIsDestroyed) {
    GameObject* first = scene.CreateObject("first");
    auto* woken = first->AddComponent<WokenOne>();
    auto* started = first->AddComponent<StartedOne>();
    EXPECT_EQ(WokenOne::_instance, woken);
    EXPECT_EQ(StartedOne::instance, nullptr) << "not before its start";
    Step();
    EXPECT_EQ(StartedOne::instance, started);
    GameObject* second = scene.CreateObject("second");
    second->AddComponent<WokenOne>();
    second->AddComponent<StartedOne>();
    Step();
    Destroy(second);
    Step();
    EXPECT_EQ(WokenOne::_instance, woken);
    EXPECT_EQ(StartedOne::instance, started);
    Destroy(first);
    Step();
    EXPECT_EQ(WokenOne::_instance, nullptr);
    EXPECT_EQ(StartedOne::instance, nullptr);
}

TEST_F(Lifetime, DestroyThenStepRunsNothingOfTheDestroyedObject) {
    struct Case {
        const char* what;
        int framesBefore;     // frames run before the destroy
        float pingDelay;      // a delayed call that is due in the frame after the destroy (< 0: none)
        bool destroyChild;    // destroy the parent; watch its child
    };
    const Case cases[] = {
        {"never started: no Start, no Update", 0, -1, false},
        {"started: no Update", 3, -1, false},
        {"a delayed call due in the same frame is dropped", 3, 0, false},
        {"a child of the destroyed object runs nothing either", 3, 0, true},
        {"a child that never started", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = ProbeObject("parent");
        GameObject* child = ProbeObject("child", parent);
        Probe* watched = (c.destroyChild ? child : parent)->GetComponent<Probe>();
        Step(c.framesBefore);
        if (c.pingDelay >= 0) watched->Invoke("Ping", c.pingDelay);
        ClearTrace();
        Destroy(parent);
        Step();
        for (const std::string& line : Trace()) {
            EXPECT_NE(line, "child.Start");
            EXPECT_NE(line, "child.Update");
            EXPECT_NE(line, "child.Ping");
            EXPECT_NE(line, "parent.Start");
            EXPECT_NE(line, "parent.Update");
            EXPECT_NE(line, "parent.Ping");
        }
        Step(2);
    }
}

TEST_F(Lifetime, AnObjectDestroyedByAnotherDuringTheFrameSkipsItsOwnUpdate) {
    GameObject* victim = nullptr;
    GameObject* killer = ProbeObject("killer");
    victim = ProbeObject("victim");
    Step();
    killer->GetComponent<Probe>()->onUpdate = [&](Probe&) { Destroy(victim); };
    ClearTrace();
    Step();
    EXPECT_EQ(Trace(), (Strings{"killer.Update", "victim.OnDisable", "victim.OnDestroy"}));
}

TEST_F(Lifetime, DestroyingAComponentKeepsItsObjectAndDropsItsDelayedCalls) {
    GameObject* obj = ProbeObject("obj", nullptr, false);
    Probe* probe = obj->GetComponent<Probe>();
    Ref<Probe> ref(probe);
    Ref<GameObject> objRef(obj);
    probe->Invoke("Ping", 0);
    ClearTrace();
    Destroy(probe);
    EXPECT_EQ(obj->GetComponent<Probe>(), nullptr);  // at once, though it is freed only at the end of the frame
    Step(3);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(objRef);
    EXPECT_EQ(Trace(), (Strings{"obj.OnDisable", "obj.OnDestroy"}));
}

TEST_F(Lifetime, DestroyInsideOnDestroyIsCarriedOut) {
    GameObject* other = ProbeObject("other", nullptr, false);
    GameObject* first = ProbeObject("first", nullptr, false);
    Ref<GameObject> otherRef(other);
    struct Chain : Behaviour<Chain> {
        GameObject* target = nullptr;
        void OnDestroy() override { Destroy(target); }
    };
    first->AddComponent<Chain>()->target = other;
    Destroy(first);
    Step(2);
    EXPECT_FALSE(otherRef);
}

TEST_F(Lifetime, TheSceneRunsOnDestroyOfEveryLiveComponentWhenItEnds) {
    auto own = std::make_unique<Scene>();
    own->CreateObject("a")->AddComponent<Probe>("a", false);
    own->CreateTemplate("t")->AddComponent<Probe>("t", false);
    ClearTrace();
    own.reset();
    EXPECT_EQ(Trace(), (Strings{"a.OnDisable", "a.OnDestroy"}));
}

}  // namespace
}  // namespace zumlo::testing
