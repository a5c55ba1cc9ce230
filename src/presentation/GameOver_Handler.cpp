/*
 * Fills and runs the screen for a finished game. Opening it writes the labels from the game's
 * score and the stored best, slides the buttons in and then activates the object. A button press
 * slides the buttons out at once and leaves the change of screen to a delayed call, which hides
 * the object before handing over to the menu or a new game.
 */
#include "presentation/GameOver_Handler.h"

#include <string>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/MainMenu_Handler.h"
#include "presentation/Particles_Handler.h"
#include "presentation/ScreenCalls.h"
#include "presentation/SlidingButtons.h"

namespace zumlo {

namespace {
void Show(Label* label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void GameOver_Handler::Start() { gameObject()->SetActive(false); }

// Invoke finds its target by these names, so each string passed to it below must match a key here
// exactly.
const InvokeMap* GameOver_Handler::invokables() const {
    static const InvokeMap m = MakeInvokeMap<GameOver_Handler>({
        {"Menu_Delayed", &GameOver_Handler::Menu_Delayed},
        {"Replay_Delayed", &GameOver_Handler::Replay_Delayed},
    });
    return &m;
}

void GameOver_Handler::EnableScreen(bool _enable) {
    if (_enable) {
        SetScores();
        ShowBtns();
    }
    gameObject()->SetActive(_enable);
}

void GameOver_Handler::SetScores() {
    const int score = GameManager::_instance ? GameManager::_instance->score : 0;
    const int best = PrefKeys::GetBestScore();
    // Equality marks a new best, so the best score must already be stored when this runs. With 120
    // stored, a score of 120 gets the celebration and 119 shows both numbers.
    if (score == best) {
        if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_BestScore_Sound();
        if (Particles_Handler::_instance) Particles_Handler::_instance->Play_Cannon_Particles();
        Show(_resultLable, kNewBestText);
        // Both branches write all four labels, so no text from an earlier game stays on screen.
        Show(_scoreLable, "");
        Show(_bestScoreLable, "");
        Show(_newBestScoreLable, std::to_string(score));
        if (_cupIconObj) _cupIconObj->SetActive(false);
    } else {
        Show(_resultLable, kNoMovesText);
        Show(_newBestScoreLable, "");
        Show(_scoreLable, std::to_string(score));
        Show(_bestScoreLable, std::to_string(best));
        if (_cupIconObj) _cupIconObj->SetActive(true);
    }
}

void GameOver_Handler::ShowBtns() { SlidingButtons::SlideIn(_BtnsTweenPos); }

void GameOver_Handler::HideBtns() { SlidingButtons::SlideOut(_BtnsTweenPos); }

void GameOver_Handler::Menu() {
    ScreenCalls::Click();
    HideBtns();
    // The object stays active until the delay ends, so the buttons are still visible while they
    // slide out.
    Invoke("Menu_Delayed", kCloseDelay);
}

void GameOver_Handler::Menu_Delayed() {
    gameObject()->SetActive(false);
    if (MainMenu_Handler::_instance) MainMenu_Handler::_instance->EnableScreen(true);
}

void GameOver_Handler::Replay() {
    ScreenCalls::Click();
    HideBtns();
    Invoke("Replay_Delayed", kCloseDelay);
}

void GameOver_Handler::Replay_Delayed() {
    gameObject()->SetActive(false);
    if (GameManager::_instance) GameManager::_instance->StartGame();
}

}  // namespace zumlo
