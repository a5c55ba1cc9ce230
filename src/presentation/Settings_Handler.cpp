/*
 * Runs the settings screen, where a switch button changes its setting and then redraws the widget
 * that shows it. Sound and vibration are kept in PrefKeys and read back whenever the screen opens,
 * while the carrying style is held in controlType and starts as Extensive. The tutorial replay and
 * the home button also leave the screen, for the lesson or for the main menu. A widget pointer may
 * be null, and its redraw is then skipped.
 */
#include "presentation/Settings_Handler.h"

#include "game/GridManager.h"
#include "game/HUD_Manager.h"
#include "game/SumManager.h"
#include "pieces/TileManager.h"
#include "pieces/Tutorial_Manager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Widget.h"
#include "presentation/Confirm_Handler.h"
#include "presentation/DailyGame.h"
#include "presentation/MainMenu_Handler.h"
#include "presentation/SaveManager.h"
#include "presentation/ScreenCalls.h"
#include "services/Custom_IDN.h"

namespace zumlo {

const char* Settings_Handler::ControlText(ControlType type) {
    return type == ControlType::Extensive ? "Extensive" : "Normal";
}

void Settings_Handler::Start() {
    controlType = ControlType::Extensive;
    gameObject()->SetActive(false);
}

// The widgets are redrawn at each opening, so a preference or consent report that changed while
// the screen was closed is picked up here. Closing needs no redraw and returns early.
void Settings_Handler::EnableScreen(bool _enable) {
    gameObject()->SetActive(_enable);
    if (!_enable) return;
    SetVolumeBtn();
    SetHapticBtn();
    ShowConsentRow();
}

// Without a main menu there is no consent report to go by, so the row is hidden.
void Settings_Handler::ShowConsentRow() {
    if (GDPRBtnObj) GDPRBtnObj->SetActive(MainMenu_Handler::_instance && MainMenu_Handler::_instance->isGDPRCountry);
}

void Settings_Handler::SetVolumeBtn() {
    if (_volumeSprite) _volumeSprite->spriteName = PrefKeys::SoundOn() ? "Volume" : "Mute";
}

void Settings_Handler::VolumeBtn() {
    ScreenCalls::LightHaptic();
    PrefKeys::ToggleVolume();
    SetVolumeBtn();
    ScreenCalls::Click();
}

void Settings_Handler::SetHapticBtn() { SetHapticBtn(PrefKeys::GetHaptic()); }

// Just the value 1 counts as vibration on; 0 or another number draws the strike line.
void Settings_Handler::SetHapticBtn(int hepticStatus) {
    if (_HapticLineSprite) _HapticLineSprite->gameObject()->SetActive(hepticStatus != 1);
}

void Settings_Handler::HapticBtn() {
    PrefKeys::ToggleHaptic();
    SetHapticBtn();
    ScreenCalls::Click();
}

void Settings_Handler::ControlBtn() {
    controlType = controlType == ControlType::Extensive ? ControlType::Normal : ControlType::Extensive;
    SetControlButton();
    ScreenCalls::Click();
}

void Settings_Handler::SetControlButton() {
    if (ControlLabel) ControlLabel->text = ControlText(controlType);
}

void Settings_Handler::TutorialBtn() {
    // The lesson replaces the normal game, so that is the game whose progress is asked about.
    DailyGame::PlayNormal();
    // The callback holds a pointer to this screen, so the screen must still exist when it runs.
    Confirm_Handler::AskIfProgress([this] { ReplayTutorial(); });
}

// The save, shapes, grid, sums and score are cleared before StartTutorial, so the lesson does not
// begin among the remains of the old game.
void Settings_Handler::ReplayTutorial() {
    ScreenCalls::LightHaptic();
    SaveManager::DeleteFile(SaveManager::kFolder, SaveManager::kFile);
    PrefKeys::SetTutorial(1);
    if (TileManager::_instance) TileManager::_instance->DeleteAllShapes();
    if (GridManager::_instance) GridManager::_instance->ResetGrid();
    if (SumManager::_instance) SumManager::_instance->Reset();
    if (HUD_Manager::_instance) HUD_Manager::_instance->Reset();
    if (Tutorial_Manager::_instance) Tutorial_Manager::_instance->StartTutorial();
    if (MainMenu_Handler::_instance) MainMenu_Handler::_instance->EnableScreen(false);
    gameObject()->SetActive(false);
}

void Settings_Handler::HomeBtn() {
    ScreenCalls::Click();
    ScreenCalls::LightHaptic();
    gameObject()->SetActive(false);
    if (MainMenu_Handler::_instance) MainMenu_Handler::_instance->EnableScreen(true);
}

// The studio button is only a picture of the studio's name.
void Settings_Handler::TobrekBtn() {}

void Settings_Handler::GDPRBtnClick() { Custom_IDN::ShowGDPRMenu(); }

}  // namespace zumlo
