/*
 * Adds points to the score held by GameManager and shows it, either at once or as a count-up.
 * UpdateScoreLabel changes the score itself immediately; with animation on, only the label lags,
 * and Update moves it towards the new total frame by frame. Update also opens a pause screen that
 * PauseBtn had to hold back while the grid was resolving.
 */
#include "game/HUD_Manager.h"

#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/DailyGame.h"
#include "presentation/Pause_Handler.h"
#include "services/Custom_IDN.h"

namespace zumlo {

void HUD_Manager::Awake() {
    if (_scoreLable) _scoreTweenScale = _scoreLable->gameObject()->GetComponent<TweenScale>();
}

void HUD_Manager::Start() {
    // A second try, for a label that was set only after Awake ran.
    if (_scoreLable && !_scoreTweenScale) _scoreTweenScale = _scoreLable->gameObject()->GetComponent<TweenScale>();
}

// Halfway from 10 to 25 is 17.5, which shows as 17.
int HUD_Manager::CountUpValue(int from, int to, float counter) {
    return static_cast<int>(Lerp(static_cast<float>(from), static_cast<float>(to), counter));
}

void HUD_Manager::UpdateScoreLabel(int _score, bool isScoreAnim) {
    if (_scoreTweenScale) {
        _scoreTweenScale->ResetToBeginning();
        _scoreTweenScale->setEnabled(true);
    }
    GameManager* gm = GameManager::_instance;
    if (!gm) return;
    if (isScoreAnim) {
        isStartIncrement = true;
        // Taken before the points are added, so the count-up starts from the old total. An
        // animated add during a running count-up restarts it from the full earlier score.
        tempScore = gm->score;
        scoreIncrementalCounter = 0;
    }
    // Summed in 64 bits, so a large addition reaches the clamp without overflowing int.
    const long long sum = static_cast<long long>(gm->score) + _score;
    gm->score = static_cast<int>(std::clamp<long long>(sum, 0, GameManager::kMaxScore));
    if (!isScoreAnim && _scoreLable) _scoreLable->text = std::to_string(gm->score);
}

void HUD_Manager::Update() {
    if (pauseHeld_ && !(GridManager::_instance && GridManager::_instance->IsResolving())) {
        // Dropped before the game-over test, so a move that ends the game discards the held pause
        // for good.
        pauseHeld_ = false;
        const bool over = GameManager::_instance && GameManager::_instance->isGameOver;
        if (!over && Pause_Handler::_instance) Pause_Handler::_instance->EnableScreen(true);
    }
    if (!isStartIncrement) return;
    // At 2.2 per second the count-up takes about 0.45 seconds, whatever the number of points.
    scoreIncrementalCounter += Time::deltaTime * 2.2f;
    // Read afresh each frame, so points added without animation during the count are included.
    const int target = GameManager::_instance ? GameManager::_instance->score : tempScore;
    if (_scoreLable) _scoreLable->text = std::to_string(CountUpValue(tempScore, target, scoreIncrementalCounter));
    if (scoreIncrementalCounter >= 1) isStartIncrement = false;
}

void HUD_Manager::Reset() {
    // A count-up still running would carry the label from the old score down to the new one.
    isStartIncrement = false;
    // Zeroed first because UpdateScoreLabel adds to the score and cannot set it.
    if (GameManager::_instance) GameManager::_instance->score = 0;
    UpdateScoreLabel(0, false);
    UpdateBestScoreLabel();
}

void HUD_Manager::UpdateBestScoreLabel() {
    // A daily is measured against the daily's own best.
    const int best = DailyGame::active() ? DailyGame::Best() : PrefKeys::GetBestScore();
    if (_bestScoreLable) _bestScoreLable->text = std::to_string(best);
}

void HUD_Manager::PauseBtn() {
    if (GameManager::_instance && GameManager::_instance->isGameOver) return;
    Custom_IDN::TriggerHaptic(TriggerType::Light);
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_Btn_Sound();
    // Leaving through the pause screen while a clear plays out would save the board with its points lost:
    // the screen waits until the move has settled and been saved.
    if (GridManager::_instance && GridManager::_instance->IsResolving()) {
        pauseHeld_ = true;
        return;
    }
    if (Pause_Handler::_instance) Pause_Handler::_instance->EnableScreen(true);
}

}  // namespace zumlo
