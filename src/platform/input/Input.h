#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/InputEvents.h"

namespace zumlo {

class BoxCollider;
class Button;

// The pointer (primary mouse button or one finger) as seen by this frame.
class Input {
public:
    static bool GetMouseButtonDown(int button) { return button == 0 && down_; }
    static bool GetMouseButton(int button) { return button == 0 && held_; }
    static bool GetMouseButtonUp(int button) { return button == 0 && up_; }
    static Vec3 mousePosition() { return position_; }  // pixels, origin bottom left
    static inline bool multiTouchEnabled = true;

    // Front end: this frame's events. A press and release in one frame are seen in two frames.
    static void BeginFrame(const std::vector<PointerEvent>& events);
    static void Reset();

private:
    static inline bool down_ = false, held_ = false, up_ = false;
    static inline Vec3 position_{};
    static inline std::vector<PointerEvent> carried_;
};

// The UI layer's view of the pointer: the collider under the last press, and button clicks.
class UICamera {
public:
    static BoxCollider* lastHit() { return lastHit_.get(); }
    // After Input::BeginFrame: picks on press, clicks buttons on release.
    static void ProcessFrame();
    static void Reset();

private:
    static inline Ref<BoxCollider> lastHit_;
    static inline Ref<Button> pressed_;
};

}  // namespace zumlo
