#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

// An axis-aligned box in the object's local space (the object's turn is ignored).
class BoxCollider : public Behaviour<BoxCollider> {
public:
    Vec3 center{};
    Vec3 size{1, 1, 1};

    // World-space bounds.
    void WorldBounds(Vec3& min, Vec3& max) const;
    BoxCollider* asBoxCollider() final { return this; }
};

}  // namespace zumlo
