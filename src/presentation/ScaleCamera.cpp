#include "presentation/ScaleCamera.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"

namespace zumlo {

void ScaleCamera::Start() {
    cam = gameObject()->GetComponent<Camera>();
    SetCameraSize();
}

float ScaleCamera::SizeFor(int screenWidth, int screenHeight) {
    // Kept in float on purpose: the fitted line was tuned in single precision.
    const float r = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    const float size = ((2.166f - r) / (-0.8366f)) * 0.23939f + 1.33939f;
    return size;
}

void ScaleCamera::SetCameraSize() {
    // A window that reports no size yet keeps the camera it has.
    if (cam && Screen::width > 0 && Screen::height > 0) cam->orthographicSize = SizeFor(Screen::width, Screen::height);
}

}  // namespace zumlo
