#pragma once
#include "platform/core/Component.h"

namespace zumlo {

class Camera;

// Fits the orthographic UI camera to the screen's shape once at start-up.
class ScaleCamera : public Behaviour<ScaleCamera> {
public:
    Camera* cam = nullptr;

    void Start() override;
    void SetCameraSize();

    // The camera size for a screen, in single precision: a straight line through (r 2.166, size 1.33939)
    // and (r 1.3294, size 1.1), r = height / width, not clamped.
    static float SizeFor(int screenWidth, int screenHeight);
};

}  // namespace zumlo
