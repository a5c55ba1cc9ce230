#pragma once
#include "platform/core/Component.h"

namespace zumlo {

// The three strengths of short vibration, unless the player switched vibration off.
class CustomHaptic : public SharedBehaviour<CustomHaptic, ClaimAt::FirstUse> {
public:
    static inline CustomHaptic* _instance = nullptr;
    static CustomHaptic* Instance();

    static constexpr int DurationMs = 30;
    static constexpr int LightAmplitude = 50;
    static constexpr int MediumAmplitude = 100;
    static constexpr int HeavyAmplitude = 150;

    void Start() override;

    void Trigger_Light();
    void Trigger_Medium();
    void Trigger_Heavy();
};

}  // namespace zumlo
