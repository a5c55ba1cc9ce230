/*
 * Turns each trigger into one 30 ms vibration, with amplitude 50, 100 or 150. All three go through
 * Pulse, which prefers the Vibrator component that Start attaches.
 */
#include "services/CustomHaptic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/Vibrator.h"
#include "platform/storage/PrefKeys.h"

namespace zumlo {

namespace {

void Pulse(const CustomHaptic& haptic, int amplitude) {
    // Read at every pulse, so a changed setting applies from the next trigger.
    if (!PrefKeys::HapticOn()) return;
    if (auto* v = haptic.gameObject() ? haptic.gameObject()->GetComponent<Vibrator>() : nullptr)
        v->Vibrate(CustomHaptic::DurationMs, amplitude);
    else  // a trigger before the first frame: the device is there all the same
        Vibration::Vibrate(CustomHaptic::DurationMs, amplitude);
}

}  // namespace

CustomHaptic* CustomHaptic::Instance() {
    if (!_instance && Scene::current()) _instance = Scene::current()->FindObjectOfType<CustomHaptic>();
    return _instance;
}

void CustomHaptic::Start() {
    // An existing Vibrator is kept, so the object does not get a second one.
    if (!gameObject()->GetComponent<Vibrator>()) gameObject()->AddComponent<Vibrator>();
}

void CustomHaptic::Trigger_Light() { Pulse(*this, LightAmplitude); }
void CustomHaptic::Trigger_Medium() { Pulse(*this, MediumAmplitude); }
void CustomHaptic::Trigger_Heavy() { Pulse(*this, HeavyAmplitude); }

}  // namespace zumlo
