#include "presentation/ScaleCamera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"

namespace zumlo {

void ScaleCamera::Start() {
    cam = gameObject()->GetComponent<Camera>();
    SetCameraSize();
}

void ScaleCamera::Update() {
    if (Screen::width != fittedWidth_ || Screen::height != fittedHeight_) SetCameraSize();
}

float ScaleCamera::SizeFor(int screenWidth, int screenHeight) {
    // Kept in float on purpose: the fitted line was tuned in single precision.
    const float r = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    const float size = ((2.166f - r) / (-0.8366f)) * 0.23939f + 1.33939f;
    return size;
}

float ScaleCamera::FittedSizeFor(int screenWidth, int screenHeight, float layoutWidth, float layoutHeight) {
    const float r = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    const float perUnit = 2.0f * UIRoot::kUnitsPerWorld;  // the size is half the view, in world units
    const float forHeight = layoutHeight / perUnit;
    const float forWidth = layoutWidth * r / perUnit;
    return std::max({SizeFor(screenWidth, screenHeight), forHeight, forWidth});
}

void ScaleCamera::SetCameraSize() {
    // A window that reports no size yet keeps the camera it has.
    if (!cam || Screen::width <= 0 || Screen::height <= 0) return;
    cam->orthographicSize = FittedSizeFor(Screen::width, Screen::height, layoutWidth, layoutHeight);
    fittedWidth_ = Screen::width;
    fittedHeight_ = Screen::height;
}

}  // namespace zumlo
