#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

// The edges of the screen that a notch, rounded corners or a home indicator cover, in window coordinates.
struct ScreenInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const ScreenInsets&) const = default;
};

// Screen and display settings of the device.
struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    static inline ScreenInsets safeArea{};  // what the layout keeps clear of; the background still fills it
    static inline int sleepTimeout = 0;     // -1: never sleep
    static constexpr int NeverSleep = -1;
};

// Orthographic camera looking at the origin; the UI is drawn through the main one.
class Camera : public Behaviour<Camera> {
public:
    float orthographicSize = 1;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    static Camera* main() { return main_; }
    void Awake() override;
    void OnDestroy() override;

    // Pixels (origin bottom left) to world units and back.
    Vec3 ScreenToWorldPoint(const Vec3& pixels) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;

private:
    static inline Camera* main_ = nullptr;
};

// The root of the user interface: 360 local units to one world unit.
class UIRoot : public Behaviour<UIRoot> {
public:
    static constexpr float kUnitsPerWorld = 360.0f;
    void Awake() override;
};

}  // namespace zumlo
