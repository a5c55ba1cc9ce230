#pragma once
#include <string>

#include "platform/core/Math.h"

namespace zumlo {

class BoxCollider;
class Scene;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0;
    Vec3 point{};
};

namespace Physics {
// Nearest enabled collider of a live, shown object along the ray. A ray that starts inside a box does not hit it.
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance);
// The topmost collider (nearest the viewer, then last drawn) under a world point; nullptr if none.
BoxCollider* PickTopmost(const Vec3& worldPoint);
}  // namespace Physics

}  // namespace zumlo
