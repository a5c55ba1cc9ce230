// Ray casts against box colliders, and the pick of the topmost collider under a point.
#include "EngineFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace zumlo::testing {
namespace {

// Places boxes in the fixture's scene, sends a ray or a point at them and compares the tag of the
// object that was hit with the expected one, where an empty string means no hit. Box builds the
// colliders and HitName wraps the cast; the pick test calls Physics::PickTopmost directly. Tests
// that build boxes for each case destroy them and step one frame before the next case, so boxes
// with the same tags do not pile up.
class Rays : public EngineTest {
protected:
    BoxCollider* Box(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}, GameObject* parent = nullptr) {
        GameObject* o = scene.CreateObject(name, parent);
        o->tag = name;
        o->transform.localPosition = pos;
        auto* b = o->AddComponent<BoxCollider>();
        // The size holds full edge lengths in the object's own units: an edge of 2 at z 5 reaches
        // from z 4 to z 6.
        b->size = size;
        return b;
    }
    std::string HitName(Vec3 origin, Vec3 dir, float maxDistance, float* distance = nullptr) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, dir, hit, maxDistance)) return "";
        // Written only on a hit; after a miss the caller's value stays as it was.
        if (distance) *distance = hit.distance;
        return hit.collider->gameObject()->tag;
    }
};

TEST_F(Rays, TheNearestEnabledColliderOfALiveShownObjectIsHit) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider* near, BoxCollider* mid)> act;
        const char* expected;
    };
    // Three boxes one behind the other along +z: near at z 2, mid at z 4, far at z 6; the ray starts at z 0.
    const Case cases[] = {
        {"nothing changed", [](BoxCollider*, BoxCollider*) {}, "near"},
        {"near switched off", [](BoxCollider* n, BoxCollider*) { n->setEnabled(false); }, "mid"},
        {"near hidden", [](BoxCollider* n, BoxCollider*) { n->gameObject()->SetActive(false); }, "mid"},
        {"near being destroyed", [](BoxCollider* n, BoxCollider*) { Destroy(n->gameObject()); }, "mid"},
        {"near's collider being destroyed", [](BoxCollider* n, BoxCollider*) { Destroy(n); }, "mid"},
        {"near and mid off", [](BoxCollider* n, BoxCollider* m) {
             n->setEnabled(false);
             m->setEnabled(false);
         },
         "far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The far box is created first and the middle one last, so neither the first nor the last
        // in scene order is the right answer when nothing has changed.
        BoxCollider* far = Box("far", {0, 0, 6});
        BoxCollider* near = Box("near", {0, 0, 2});
        BoxCollider* mid = Box("mid", {0, 0, 4});
        c.act(near, mid);
        // No frame runs between the change and the cast, so a box marked for destruction must be
        // passed over at once, although it is freed only at the end of the frame.
        EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 100), c.expected);
        Destroy(far->gameObject());
        // In one case this object is already marked for destruction; a second Destroy does no
        // harm.
        Destroy(near->gameObject());
        Destroy(mid->gameObject());
        Step();
    }
}

TEST_F(Rays, GeometryTable) {
    struct Case {
        const char* what;
        Vec3 origin, dir;
        float maxDistance;
        const char* expected;
        // Compared only when a hit is expected; the zeros in the rows without a hit are fillers.
        float distance;
    };
    // "a" is a 2x2x2 box at (0, 0, 5): its faces at z 4 and 6. "b" is a unit box at (0, 0, 8).
    const Case cases[] = {
        {"straight on", {0, 0, 0}, {0, 0, 1}, 100, "a", 4},
        {"the direction needs no unit length", {0, 0, 0}, {0, 0, 10}, 100, "a", 4},
        {"starting inside a: a is not hit", {0, 0, 5}, {0, 0, 1}, 100, "b", 2.5f},
        {"just short of a", {0, 0, 0}, {0, 0, 1}, 3.9f, "", 0},
        {"exactly reaching a", {0, 0, 0}, {0, 0, 1}, 4, "a", 4},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, 100, "", 0},
        {"passing beside both", {1.5f, 0, 0}, {0, 0, 1}, 100, "", 0},
        {"grazing a's side only", {0.9f, 0, 0}, {0, 0, 1}, 100, "a", 4},
        {"slanting into a's side", {-3, 0, 5}, {1, 0, 0}, 100, "a", 2},
        {"a zero direction hits nothing", {0, 0, 0}, {0, 0, 0}, 100, "", 0},
        {"from behind b towards the origin", {0, 0, 20}, {0, 0, -1}, 100, "b", 11.5f},
    };
    Box("a", {0, 0, 5}, {2, 2, 2});
    // The faces lie at z 7.5 and 8.5. A ray starting at z 5 inside a therefore meets b after 2.5,
    // and one coming from z 20 after 20 - 8.5 = 11.5.
    Box("b", {0, 0, 8});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No real distance is negative, so a hit that failed to report its distance would show up.
        float d = -1;
        EXPECT_EQ(HitName(c.origin, c.dir, c.maxDistance, &d), c.expected);
        if (*c.expected) {
            EXPECT_NEAR(d, c.distance, 1e-4);
        }
    }
}

TEST_F(Rays, CollidersFollowTheirObjectsWorldPlaceAndScale) {
    // The board's way: cells are children of a scaled root; a tile casts from its own place towards +z.
    GameObject* root = scene.CreateObject("root");
    // A length of 360 under the root is one world unit.
    root->transform.localScale = {1.0f / 360, 1.0f / 360, 1.0f / 360};
    // The cell covers x 34 to 94 and y -10 to 50 under the root, so (93, 49) lies just inside,
    // while x 95 and y -11 lie just outside.
    BoxCollider* cell = Box("cell", {64, 20, 0}, {60, 60, 1}, root);
    (void)cell;
    struct Case {
        Vec3 localOrigin;
        const char* expected;
    };
    for (const Case c : {Case{{64, 20, -10}, "cell"}, Case{{93, 49, -10}, "cell"}, Case{{95, 20, -10}, ""},
                         Case{{64, -11, -10}, ""}}) {
        SCOPED_TRACE(c.localOrigin.x);
        // Origin and reach are in world units. The ray starts 9.5 local units before the cell's
        // near face, about 0.026 in the world, well within the reach of 1.
        EXPECT_EQ(HitName(root->transform.TransformPoint(c.localOrigin), {0, 0, 1}, 1), c.expected);
    }
}

TEST_F(Rays, PickTopmostTable) {
    // Two overlapping boxes on the same spot: "low" at z 0, "high" at z -200 (nearer the viewer).
    struct Case {
        const char* what;
        std::function<void(BoxCollider* low, BoxCollider* high)> act;
        // Only x and y decide whether a box lies under the point: at z 0 it is far from the high
        // box, which is still picked.
        Vec3 point;
        const char* expected;
    };
    const Case cases[] = {
        {"the one nearer the viewer", [](BoxCollider*, BoxCollider*) {}, {0, 0, 0}, "high"},
        {"high hidden", [](BoxCollider*, BoxCollider* h) { h->gameObject()->SetActive(false); }, {0, 0, 0}, "low"},
        {"high switched off", [](BoxCollider*, BoxCollider* h) { h->setEnabled(false); }, {0, 0, 0}, "low"},
        {"on the edge still counts", [](BoxCollider*, BoxCollider*) {}, {0.5f, 0.5f, 0}, "high"},
        {"outside both", [](BoxCollider*, BoxCollider*) {}, {0.6f, 0, 0}, ""},
        {"same depth: the later one lies on top",
         [](BoxCollider* l, BoxCollider* h) { h->transform().localPosition.z = l->transform().localPosition.z; },
         {0, 0, 0}, "high"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The low box has to be created first, because the case with equal depth expects the later
        // one to win.
        BoxCollider* low = Box("low", {0, 0, 0});
        BoxCollider* high = Box("high", {0, 0, -200});
        c.act(low, high);
        BoxCollider* got = Physics::PickTopmost(c.point);
        // The pick returns null when no box lies under the point, which the table writes as an
        // empty string.
        EXPECT_EQ(got ? got->gameObject()->tag : "", c.expected);
        Destroy(low->gameObject());
        Destroy(high->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace zumlo::testing
