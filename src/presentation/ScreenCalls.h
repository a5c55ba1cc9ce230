#pragma once
// What every screen button does besides its own work: the light tap vibration and the click.
#include "presentation/AudioClip_Manager.h"
#include "services/Custom_IDN.h"

namespace zumlo::ScreenCalls {

inline void LightHaptic() { Custom_IDN::TriggerHaptic(TriggerType::Light); }

inline void Click() {
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_Btn_Sound();
}

}  // namespace zumlo::ScreenCalls
