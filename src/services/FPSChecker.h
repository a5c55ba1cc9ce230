#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace zumlo {

// Measures the device's average frame rate over a short window after start-up and hands it to the facade.
class FPSChecker : public SharedBehaviour<FPSChecker, ClaimAt::FirstUse> {
public:
    static inline FPSChecker* _instance = nullptr;
    static FPSChecker* Instance();

    std::vector<float> FPSList;  // one sample per frame: 1 / that frame's time
    float timeForFPSCheck = 0;   // length of the sampling window, seconds
    float timeCounter = 0;       // frame time summed since sampling began

    void Start() override;
    void Update() override;

    void StartCheckingFPS(float startDelay, float windowLength);
    void StartChecking();
    void CheckDevicePerformance();
    void FinalFPSCount(float fps);

    const InvokeMap* invokables() const override;
};

}  // namespace zumlo
