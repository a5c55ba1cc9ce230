#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace zumlo {

// How a carried shape follows the finger.
enum class ControlType : int32_t {
    Normal = 0,     // a fixed lift above the finger
    Extensive = 1,  // rises faster than the finger, with smoothing
};

struct Vec2f {
    float x = 0, y = 0;
};

// One finger (or the primary mouse button): pick a tray shape up, carry it, drop it.
class InputManager : public SharedBehaviour<InputManager> {
public:
    static inline InputManager* instance = nullptr;

    Ref<GameObject> _SelectedObj;
    Vec2f _shapeInitialPos;
    Vec3 velocity{};  // smoothing velocity, kept between frames and carries
    Vec3 _targetPos{};
    bool canTakeInput = false;
    Vec2f _pressPoint;              // where the finger went down on the carried shape, tray units
    bool _fingerTravelled = false;  // went further than the put-back radius from there during this carry

    static constexpr float kNormalLift = 80.0f;
    static constexpr float kExtensiveLift = 100.0f;
    static constexpr float kExtensiveRise = 0.5f;
    static constexpr float kSmoothTime = 0.1f;
    static constexpr float kCarryDepth = -100.0f;
    // A release no further than this from the press, all the carry long, puts the shape back.
    static constexpr float kPutBackRadius = 8.0f;

    void Update() override;
    void Reset();
    // Further than the put-back radius from where it pressed: only then can a release place the shape.
    bool FingerMoved(Vec2f finger) const;
    // Sends a carried shape straight back to its slot, as a refused drop does but without the error sound.
    void ReturnSelectedShape();
    // A refused drop: the error sound, and the shape slides home at its tray size.
    void RefuseSelectedShape();
    // A screen (or a full-screen view) stands in front of the game.
    bool GameCovered() const;

    // The carrying style in force (the settings screen's; Extensive when there is none).
    static ControlType CurrentControlType();
};

}  // namespace zumlo
