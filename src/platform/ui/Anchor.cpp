#include "platform/ui/Anchor.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"

namespace zumlo {

void BottomAnchor::Place() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    Transform& t = transform();
    const Vec3 world = t.position();
    // The camera looks at the world's origin, so the view's bottom edge is at -orthographicSize.
    const Vec3 edge{world.x, -cam->orthographicSize, world.z};
    Transform* parent = t.parent();
    const Vec3 local = parent ? parent->InverseTransformPoint(edge) : edge;
    const float y = local.y + offset;
    if (t.localPosition.y != y) t.localPosition.y = y;
}

}  // namespace zumlo
