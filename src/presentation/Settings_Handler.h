#pragma once
#include "pieces/InputManager.h"
#include "platform/core/Component.h"

namespace zumlo {

class Sprite;
class Label;
class GameObject;

// The settings screen: sound and vibration switches, the carrying style, the tutorial replay, consent
// and the way home. Holds the carrying style the touch input reads on every drag.
class Settings_Handler : public SharedBehaviour<Settings_Handler, ClaimAt::Start> {
public:
    using ControlType = zumlo::ControlType;

    static inline Settings_Handler* _instance = nullptr;

    Sprite* _volumeSprite = nullptr;
    Sprite* _HapticLineSprite = nullptr;  // strike line over the vibration icon, drawn while vibration is off
    ControlType controlType = ControlType::Extensive;
    Label* ControlLabel = nullptr;
    GameObject* GDPRBtnObj = nullptr;

    // The label of a carrying style.
    static const char* ControlText(ControlType type);

    void Start() override;

    void EnableScreen(bool _enable);
    void SetVolumeBtn();
    void VolumeBtn();
    void SetHapticBtn();
    void SetHapticBtn(int hepticStatus);
    void HapticBtn();
    void ControlBtn();
    void SetControlButton();
    void TutorialBtn();
    void HomeBtn();
    void TobrekBtn();
    void GDPRBtnClick();
    // The consent row, shown while the menu's last consent report asks for it; also as a report comes in.
    void ShowConsentRow();

private:
    // What "How to play" does once there is nothing to lose or the player has agreed to lose it.
    void ReplayTutorial();
};

}  // namespace zumlo
