/*
 * Makes the first camera to wake the main one, converts between pixels and world units, and scales
 * the UI root.
 */
#include "platform/ui/Camera.h"

#include "platform/core/GameObject.h"

namespace zumlo {

void Camera::Awake() {
    if (!main_) main_ = this;
}

void Camera::OnDestroy() {
    if (main_ == this) main_ = nullptr;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const {
    const float half = Screen::height / 2.0f;
    // Both axes are divided by half the height, so with 540 x 960 pixels and size 1 the top right
    // corner is (0.5625, 1).
    return {(p.x - Screen::width / 2.0f) / half * orthographicSize, (p.y - half) / half * orthographicSize, 0};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& w) const {
    const float half = Screen::height / 2.0f;
    return {w.x / orthographicSize * half + Screen::width / 2.0f, w.y / orthographicSize * half + half, 0};
}

void UIRoot::Awake() {
    const float s = 1.0f / kUnitsPerWorld;
    transform().localScale = {s, s, s};
}

}  // namespace zumlo
