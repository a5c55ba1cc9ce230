#include "platform/ui/Anchor.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"

namespace zumlo {

void BottomAnchor::Place() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    Transform& t = transform();
    const Vec3 world = t.position();
    // The camera looks at the world's origin, so the view's bottom edge is at -orthographicSize; a phone's home
    // indicator covers the strip above it.
    const float worldPerPixel =
        Screen::height > 0 ? 2.0f * cam->orthographicSize / static_cast<float>(Screen::height) : 0;
    const float covered = Screen::safeArea.bottom > 0 ? Screen::safeArea.bottom * worldPerPixel : 0;
    const Vec3 edge{world.x, -cam->orthographicSize + covered, world.z};
    Transform* parent = t.parent();
    const Vec3 local = parent ? parent->InverseTransformPoint(edge) : edge;
    const float y = local.y + offset;
    if (t.localPosition.y != y) t.localPosition.y = y;
}

}  // namespace zumlo
