#include "game/GameOver_Confirm_Handler.h"

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/DailyGame.h"
#include "presentation/GameOver_Handler.h"
#include "presentation/MainMenu_Handler.h"
#include "services/Custom_IDN.h"

namespace zumlo {

void GameOver_Confirm_Handler::Start() { gameObject()->SetActive(false); }

void GameOver_Confirm_Handler::Update() {
    if (thisUpdate) (this->*thisUpdate)();
}

void GameOver_Confirm_Handler::EnableScreen(bool _enable) {
    if (!_enable) return;
    endScheduled_ = false;  // a new end of a game
    // A daily is the same game for everyone: it ends as if no video were ready.
    if (!Custom_IDN::isRewardedVideoAvailable() || DailyGame::active()) {
        GotoGameOver(true);
        return;
    }
    closing_ = false;
    offerOpen_ = true;
    thisUpdate = nullptr;
    if (_barSprite) _barSprite->setFillAmount(1);
    gameObject()->SetActive(true);
    if (_tweenPos) _tweenPos->Begin(AbovePosition, ShownPosition, _tweenPos->duration);
    Invoke("StartDecreaseBar", 0.5f);
}

void GameOver_Confirm_Handler::StartDecreaseBar() {
    // The offer may already be over (closed, or continued) when the half second runs out.
    if (endScheduled_ || !gameObject()->activeSelf()) return;
    thisUpdate = &GameOver_Confirm_Handler::DecreaseBar;
}

void GameOver_Confirm_Handler::DecreaseBar() {
    if (!_barSprite) return;
    _barSprite->setFillAmount(_barSprite->fillAmount() - Time::smoothDeltaTime * BarSpeed);
    if (_barSprite->fillAmount() <= 0) GotoGameOver(false);
}

void GameOver_Confirm_Handler::OkBtn() {
    if (GameManager::_instance) GameManager::_instance->ContinueBtn_Click();
}

void GameOver_Confirm_Handler::Close() {
    if (closing_ || endScheduled_) return;
    closing_ = true;
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_Btn_Sound();
    if (_tweenPos) _tweenPos->Begin(ShownPosition, BelowPosition, _tweenPos->duration);
    Invoke("CloseSlideDone", 0.5f);
}

void GameOver_Confirm_Handler::CloseSlideDone() {
    // A continue that came in during the slide-out keeps the game going.
    if (closing_) GotoGameOver(false);
}

void GameOver_Confirm_Handler::ContinueGame() {
    // Only an open offer continues: a reward that arrives after the end was decided, or a second one for
    // the same offer, must not wipe a board in play.
    if (!offerOpen_ || endScheduled_) return;
    offerOpen_ = false;
    thisUpdate = nullptr;
    closing_ = false;
    gameObject()->SetActive(false);
    if (GameManager::_instance) GameManager::_instance->Continue();
}

void GameOver_Confirm_Handler::GotoGameOver(bool shouldDelay) {
    // The bar can run out during the slide-out after "Close": the game ends once.
    if (endScheduled_) return;
    endScheduled_ = true;
    offerOpen_ = false;
    thisUpdate = nullptr;
    gameObject()->SetActive(false);
    Invoke("GameOverConfirm", shouldDelay ? 1.0f : 0.0f);
}

void GameOver_Confirm_Handler::GameOverConfirm() {
    // The game's result first; the menu follows from the card.
    if (GameOver_Handler::_instance)
        GameOver_Handler::_instance->EnableScreen(true);
    else if (MainMenu_Handler::_instance)
        MainMenu_Handler::_instance->EnableScreen(true);
    if (GameManager::_instance) GameManager::_instance->DealyGameOver();
}

const InvokeMap* GameOver_Confirm_Handler::invokables() const {
    static const InvokeMap m = MakeInvokeMap<GameOver_Confirm_Handler>({
        {"StartDecreaseBar", &GameOver_Confirm_Handler::StartDecreaseBar},
        {"GameOverConfirm", &GameOver_Confirm_Handler::GameOverConfirm},
        {"CloseSlideDone", &GameOver_Confirm_Handler::CloseSlideDone},
    });
    return &m;
}

}  // namespace zumlo
