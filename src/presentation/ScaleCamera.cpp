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
    if (Screen::width != fittedWidth_ || Screen::height != fittedHeight_ || !(Screen::safeArea == fittedInsets_))
        SetCameraSize();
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

ScaleCamera::Fit ScaleCamera::FitFor(int screenWidth, int screenHeight, const ScreenInsets& insets, float layoutWidth,
                                     float layoutHeight) {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    auto clear = [](float v) { return v > 0 ? v : 0.0f; };
    const float left = clear(insets.left), right = clear(insets.right);
    const float top = clear(insets.top), bottom = clear(insets.bottom);
    // Insets that would leave less than half the screen are not a phone's: they are ignored.
    const bool none = left + right <= 0 && top + bottom <= 0;
    if (none || left + right > w / 2 || top + bottom > h / 2)
        return {FittedSizeFor(screenWidth, screenHeight, layoutWidth, layoutHeight), {}};
    const int safeW = std::max(1, static_cast<int>(w - left - right + 0.5f));
    const int safeH = std::max(1, static_cast<int>(h - top - bottom + 0.5f));
    Fit fit;
    // Fitted to the safe part, then widened to the whole screen at the same scale.
    fit.size = FittedSizeFor(safeW, safeH, layoutWidth, layoutHeight) * h / static_cast<float>(safeH);
    const float worldPerPixel = 2.0f * fit.size / h;
    fit.centre = {(left - right) / 2 * worldPerPixel, (bottom - top) / 2 * worldPerPixel, 0};
    return fit;
}

void ScaleCamera::SetCameraSize() {
    // A window that reports no size yet keeps the camera it has.
    if (!cam || Screen::width <= 0 || Screen::height <= 0) return;
    const Fit fit = FitFor(Screen::width, Screen::height, Screen::safeArea, layoutWidth, layoutHeight);
    cam->orthographicSize = fit.size;
    if (layoutRoot) {
        Vec3& at = layoutRoot->transform.localPosition;
        at = {fit.centre.x, fit.centre.y, at.z};
    }
    fittedWidth_ = Screen::width;
    fittedHeight_ = Screen::height;
    fittedInsets_ = Screen::safeArea;
}

}  // namespace zumlo
