#pragma once
#include "platform/core/Component.h"

namespace zumlo {

// Shakes its object for a moment, then puts it back at its parent's origin. Idle (update off) otherwise.
class ShakeEffect : public SharedBehaviour<ShakeEffect> {
public:
    static inline ShakeEffect* instance = nullptr;

    float shake = 0;           // seconds of shake left
    float shakeAmount = 0.7f;  // radius of the random offset, local units
    float decreaseFactor = 1;  // how fast `shake` runs down per second

    static constexpr float kShakeTime = 0.2f;
    static constexpr float kShakeAmount = 3.0f;

    void Update() override;
    void StartShake();
};

}  // namespace zumlo
