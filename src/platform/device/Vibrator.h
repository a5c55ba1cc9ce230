#pragma once
#include "platform/core/Component.h"
#include "platform/device/Application.h"

namespace zumlo {

// The device's vibration facility as a component, for objects that vibrate: one-shot, duration in
// milliseconds, amplitude 1 to 255.
class Vibrator : public Behaviour<Vibrator> {
public:
    void Vibrate(int milliseconds, int amplitude) { Vibration::Vibrate(milliseconds, amplitude); }
};

}  // namespace zumlo
