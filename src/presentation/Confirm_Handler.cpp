/*
 * Holds back a press until the player has answered. AskIfProgress runs the press at once or hands
 * it to Ask, which keeps it in onYes_; YesBtn runs it and NoBtn drops it. Start reads a set onYes_
 * as an open question.
 */
#include "presentation/Confirm_Handler.h"

#include "game/GameManager.h"
#include "model/Board.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Tween.h"
#include "presentation/SaveManager.h"
#include "presentation/ScreenCalls.h"

namespace zumlo {

void Confirm_Handler::Start() {
    // A question asked before this first frame stays open.
    if (!onYes_) gameObject()->SetActive(false);
}

void Confirm_Handler::Ask(std::function<void()> onYes) {
    onYes_ = std::move(onYes);
    gameObject()->SetActive(true);
    if (_popTween) _popTween->Begin({kPopFrom, kPopFrom, 1}, {1, 1, 1}, kPopDuration);
}

void Confirm_Handler::YesBtn() {
    // The action is taken out and the box closed before the call, so a press that asks a new
    // question keeps its own action and its box stays open.
    std::function<void()> go = std::move(onYes_);
    onYes_ = nullptr;
    gameObject()->SetActive(false);
    if (go) go();
}

void Confirm_Handler::NoBtn() {
    ScreenCalls::LightHaptic();
    ScreenCalls::Click();
    onYes_ = nullptr;
    gameObject()->SetActive(false);
}

bool Confirm_Handler::SavedGameHasProgress() {
    const int n = GameManager::_instance ? GameManager::_instance->_gridLength : model::kBoardSize;
    const auto saved = SaveManager::ReadSavedGame(n);
    return saved && (saved->Score > 0 || !saved->Grid.empty());
}

void Confirm_Handler::AskIfProgress(std::function<void()> press) {
    if (!_instance || !SavedGameHasProgress()) {
        press();
        return;
    }
    ScreenCalls::LightHaptic();
    ScreenCalls::Click();
    _instance->Ask(std::move(press));
}

}  // namespace zumlo
