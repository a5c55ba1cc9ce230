/*
 * Samples the frame rate for a set time and reports the average to Custom_IDN. The component's
 * enabled flag is the switch: Start turns it off, the delayed StartChecking clears the old samples
 * and turns it on, and CheckDevicePerformance turns it off again once Update has summed enough
 * frame time.
 */
#include "services/FPSChecker.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "services/Custom_IDN.h"

namespace zumlo {

FPSChecker* FPSChecker::Instance() {
    if (!_instance && Scene::current()) _instance = Scene::current()->FindObjectOfType<FPSChecker>();
    return _instance;
}

void FPSChecker::Start() { setEnabled(false); }

void FPSChecker::StartCheckingFPS(float startDelay, float windowLength) {
    timeForFPSCheck = windowLength;
    Invoke("StartChecking", startDelay);
}

void FPSChecker::StartChecking() {
    timeCounter = 0;
    FPSList.clear();
    setEnabled(true);
    // An idle window would sleep between frames and the probe would measure the sleep, not the device.
    Application::KeepAwake(timeForFPSCheck + 0.5f);
}

void FPSChecker::Update() {
    const float dt = Time::deltaTime;
    if (dt <= 0) return;  // a frame without time has no rate
    FPSList.push_back(1.0f / dt);
    timeCounter += dt;
    if (timeCounter > timeForFPSCheck) CheckDevicePerformance();
}

void FPSChecker::CheckDevicePerformance() {
    setEnabled(false);
    if (FPSList.empty()) return;
    float sum = 0;
    for (float f : FPSList) sum += f;
    // This is the mean of the per-frame rates: frames of 0.01 s and 0.04 s give (100 + 25) / 2 =
    // 62.5.
    FinalFPSCount(sum / static_cast<float>(FPSList.size()));
}

void FPSChecker::FinalFPSCount(float fps) { Custom_IDN::FPSCheckCompleted(fps); }

const InvokeMap* FPSChecker::invokables() const {
    static const InvokeMap m = MakeInvokeMap<FPSChecker>({{"StartChecking", &FPSChecker::StartChecking}});
    return &m;
}

}  // namespace zumlo
