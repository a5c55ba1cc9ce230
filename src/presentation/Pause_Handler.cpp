/*
 * Runs the pause screen: it slides the buttons in and out and passes their taps on to the game,
 * the main menu, the sound setting and the theme. Closing takes two steps: HideBtns starts the
 * slide out, and a delayed DisableScreenDelay then deactivates the object. Delayed calls go by
 * name through invokables.
 */
#include "presentation/Pause_Handler.h"

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/Color_Handler.h"
#include "presentation/Confirm_Handler.h"
#include "presentation/MainMenu_Handler.h"
#include "presentation/SaveManager.h"
#include "presentation/ScreenCalls.h"

namespace zumlo {

void Pause_Handler::Start() { gameObject()->SetActive(false); }

// The strings given to Invoke must match these entries exactly, so renaming a delayed method means
// changing both places.
const InvokeMap* Pause_Handler::invokables() const {
    static const InvokeMap m = MakeInvokeMap<Pause_Handler>({
        {"DisableScreenDelay", &Pause_Handler::DisableScreenDelay},
        {"GotoHomeScreen", &Pause_Handler::GotoHomeScreen},
    });
    return &m;
}

// Passing false hides the screen at once, without the slide out that the buttons use.
void Pause_Handler::EnableScreen(bool _enable) {
    gameObject()->SetActive(_enable);
    if (_enable) {
        ShowBtns();
        // The icon is refreshed at each opening, as the sound setting may have changed while the
        // screen was closed.
        SetVolumeBtn();
    }
}

void Pause_Handler::SetVolumeBtn() {
    if (_volumeSprite) _volumeSprite->spriteName = PrefKeys::SoundOn() ? "Volume" : "Mute";
}

void Pause_Handler::ShowBtns() {
    if (_backgroundAlpha) _backgroundAlpha->PlayForward();
    SlidingButtons::SlideIn(_BtnsTweenPos);
}

void Pause_Handler::HideBtns() {
    if (_backgroundAlpha) _backgroundAlpha->PlayReverse();
    SlidingButtons::SlideOut(_BtnsTweenPos);
}

void Pause_Handler::DisableScreenDelay() { gameObject()->SetActive(false); }

void Pause_Handler::PlayBtn() {
    ScreenCalls::LightHaptic();
    ScreenCalls::Click();
    HideBtns();
    // Deactivating right away would cut off the slide that HideBtns has just started.
    Invoke("DisableScreenDelay", kCloseDelay);
}

void Pause_Handler::ReplayBtn() {
    // StartOver is handed over as a callback, so the save file stays untouched until that runs.
    Confirm_Handler::AskIfProgress([this] { StartOver(); });
}

void Pause_Handler::StartOver() {
    ScreenCalls::LightHaptic();
    // A daily starts over from its day's first deal; the normal game in progress stays.
    SaveManager::DeleteFile(SaveManager::kFolder, SaveManager::GameFile());
    // Comes after the delete, so the abandoned game's file is no longer there to be resumed.
    if (GameManager::_instance) GameManager::_instance->StartGame();
    ScreenCalls::Click();
    HideBtns();
    Invoke("DisableScreenDelay", kCloseDelay);
}

void Pause_Handler::HomeBtn() {
    ScreenCalls::LightHaptic();
    ScreenCalls::Click();
    HideBtns();
    Invoke("DisableScreenDelay", kCloseDelay);
    // The menu opens on a timer of its own, separate from the one that hides this screen.
    Invoke("GotoHomeScreen", kHomeDelay);
}

void Pause_Handler::GotoHomeScreen() {
    if (MainMenu_Handler::_instance) MainMenu_Handler::_instance->EnableScreen(true);
}

void Pause_Handler::VolumeBtn() {
    ScreenCalls::LightHaptic();
    PrefKeys::ToggleVolume();
    // Must follow the toggle, because the icon is chosen from the stored setting.
    SetVolumeBtn();
    ScreenCalls::Click();
}

void Pause_Handler::ThemeBtn() {
    ScreenCalls::LightHaptic();
    if (Color_Handler::_instance) Color_Handler::_instance->ChangeTheme();
    ScreenCalls::Click();
}

}  // namespace zumlo
