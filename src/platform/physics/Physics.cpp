/*
 * Answers which box collider a ray or a screen point meets. Both queries walk the current scene
 * through forEachLiveCollider and test world bounds computed afresh for each box, so there is no
 * index to keep up to date. Raycast takes the nearest entry point, PickTopmost ignores depth for
 * the overlap and uses it to rank the boxes.
 */
#include "platform/physics/Physics.h"

#include <cmath>
#include <limits>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace zumlo {

void BoxCollider::WorldBounds(Vec3& mn, Vec3& mx) const {
    const Transform& t = transform();
    const Vec3 c = t.TransformPoint(center);
    const Vec3 s = t.lossyScale();
    // The absolute value keeps mn below mx under a mirroring scale: size 2 at scale -3 gives a
    // half extent of 3.
    const Vec3 half{std::abs(size.x * s.x) / 2, std::abs(size.y * s.y) / 2, std::abs(size.z * s.z) / 2};
    mn = c - half;
    mx = c + half;
}

namespace {

template <class F>
void forEachLiveCollider(F&& f) {
    Scene* scene = Scene::current();
    if (!scene) return;
    for (auto& o : scene->objects()) {
        if (o->isTemplate() || o->destroyPending()) continue;
        for (auto& c : o->components()) {
            BoxCollider* box = c->asBoxCollider();
            if (!box || c->destroyPending || !box->enabled()) continue;
            // Activity belongs to the object, so its other components can be skipped too.
            if (!o->activeInHierarchy()) break;
            f(box);
        }
    }
}

bool inside(const Vec3& p, const Vec3& mn, const Vec3& mx) {
    // Strict comparisons: an origin exactly on a face is not inside and can still hit at distance
    // 0.
    return p.x > mn.x && p.x < mx.x && p.y > mn.y && p.y < mx.y && p.z > mn.z && p.z < mx.z;
}

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) {
    const float len = direction.magnitude();
    if (len == 0) return false;
    const Vec3 d = direction / len;
    float best = std::numeric_limits<float>::infinity();
    BoxCollider* bestBox = nullptr;
    forEachLiveCollider([&](BoxCollider* box) {
        Vec3 mn, mx;
        box->WorldBounds(mn, mx);
        if (inside(origin, mn, mx)) return;
        // The ray's stretch within the box, narrowed axis by axis; starting at 0 rules out boxes
        // behind the origin. From x 0 along +x, a box from 2 to 5 leaves 2 to 5, a hit at 2.
        float tmin = 0, tmax = maxDistance;
        const float o[3] = {origin.x, origin.y, origin.z}, dir[3] = {d.x, d.y, d.z};
        const float lo[3] = {mn.x, mn.y, mn.z}, hi[3] = {mx.x, mx.y, mx.z};
        for (int i = 0; i < 3; ++i) {
            // Parallel to this pair of faces: dividing would blow up, so the origin must already
            // lie between them.
            if (std::abs(dir[i]) < 1e-12f) {
                if (o[i] < lo[i] || o[i] > hi[i]) return;
                continue;
            }
            float t1 = (lo[i] - o[i]) / dir[i], t2 = (hi[i] - o[i]) / dir[i];
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return;
        }
        // At equal distances the first box in scene order stays.
        if (tmin < best) {
            best = tmin;
            bestBox = box;
        }
    });
    if (!bestBox) return false;
    hit.collider = bestBox;
    hit.distance = best;
    hit.point = origin + d * best;
    return true;
}

BoxCollider* Physics::PickTopmost(const Vec3& p) {
    BoxCollider* best = nullptr;
    float bestZ = std::numeric_limits<float>::infinity();
    forEachLiveCollider([&](BoxCollider* box) {
        Vec3 mn, mx;
        box->WorldBounds(mn, mx);
        if (p.x < mn.x || p.x > mx.x || p.y < mn.y || p.y > mx.y) return;
        const float z = (mn.z + mx.z) / 2;
        // Smaller z is nearer the viewer.
        if (z <= bestZ) {  // later objects are drawn over earlier ones at the same depth
            bestZ = z;
            best = box;
        }
    });
    return best;
}

}  // namespace zumlo
