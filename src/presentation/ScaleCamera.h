#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Camera.h"

namespace zumlo {

// Fits the orthographic UI camera to the screen's shape, and again whenever the screen (a window) changes
// size, so that the whole portrait layout stays in view. On a phone the layout is fitted to the part of the
// screen that its notch and home indicator leave (Screen::safeArea), and `layoutRoot` is moved to that part's
// centre; the backgrounds, much larger than any screen, still fill the rest.
class ScaleCamera : public Behaviour<ScaleCamera> {
public:
    Camera* cam = nullptr;
    Ref<GameObject> layoutRoot;
    // The portrait layout's frame in UI local units, centred on the screen: what a 9:16 phone shows.
    float layoutWidth = kLayoutWidth;
    float layoutHeight = kLayoutHeight;

    static constexpr float kLayoutWidth = 496;
    static constexpr float kLayoutHeight = 884;

    void Start() override;
    void Update() override;
    void SetCameraSize();

    // The camera size for a screen, in single precision: a straight line through (r 2.166, size 1.33939)
    // and (r 1.3294, size 1.1), r = height / width, not clamped.
    static float SizeFor(int screenWidth, int screenHeight);
    // That size, raised where it would cut the layout's frame: narrow screens get the frame's full width,
    // wide ones (a window held landscape) its full height with the background beside it.
    static float FittedSizeFor(int screenWidth, int screenHeight, float layoutWidth = kLayoutWidth,
                               float layoutHeight = kLayoutHeight);

    // The camera size that fits the layout into the screen less `insets`, and where the layout's centre then
    // is, in world units from the view's centre.
    struct Fit {
        float size = 1;
        Vec3 centre{};
    };
    static Fit FitFor(int screenWidth, int screenHeight, const ScreenInsets& insets, float layoutWidth = kLayoutWidth,
                      float layoutHeight = kLayoutHeight);

private:
    int fittedWidth_ = 0, fittedHeight_ = 0;
    ScreenInsets fittedInsets_{};
};

}  // namespace zumlo
