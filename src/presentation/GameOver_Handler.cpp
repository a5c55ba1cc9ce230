/*
 * Fills and shows the result card, then carries out the press that leaves it. EnableScreen writes
 * the scores and starts the buttons sliding in before it activates the card. Menu and Replay slide
 * the buttons out and leave the screen change to their _Delayed halves. DailyGame's selection
 * decides which best score is compared and what is shared, so it must still name the finished game
 * while the card is up.
 */
#include "presentation/GameOver_Handler.h"

#include <string>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/DailyGame.h"
#include "presentation/GameStats.h"
#include "presentation/MainMenu_Handler.h"
#include "presentation/Particles_Handler.h"
#include "presentation/ScreenCalls.h"
#include "presentation/SlidingButtons.h"
#include "services/Custom_IDN.h"
#include "services/Custom_Sharing.h"

namespace zumlo {

namespace {
void Show(Label* label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void GameOver_Handler::Start() { gameObject()->SetActive(false); }

const InvokeMap* GameOver_Handler::invokables() const {
    // These strings must match the names passed to Invoke in Menu and Replay.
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
    // A rating prompt that comes due while the card is up waits for the menu.
    Custom_IDN::HoldRatePrompt(_enable);
    gameObject()->SetActive(_enable);
}

// A card whose parent is inactive counts as not shown.
bool GameOver_Handler::shown() const { return gameObject() && gameObject()->activeInHierarchy(); }

void GameOver_Handler::SetScores() {
    const int score = GameManager::_instance ? GameManager::_instance->score : 0;
    const int best = DailyGame::active() ? DailyGame::Best() : PrefKeys::GetBestScore();
    // The test is for equality, so the stored best must already include this game. With 500
    // stored, a score of 500 is celebrated and 480 is not; a score above a best not yet updated
    // would take the other branch.
    if (score == best) {
        if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_BestScore_Sound();
        if (Particles_Handler::_instance) Particles_Handler::_instance->Play_Cannon_Particles();
        Show(_resultLable, kNewBestText);
        // The card is reused, so each branch blanks the labels that the other one fills.
        Show(_scoreLable, "");
        Show(_bestScoreLable, "");
        Show(_newBestScoreLable, std::to_string(score));
        if (_cupIconObj) _cupIconObj->SetActive(false);
        // Celebrated here, tie included: the menu must not celebrate the same game again.
        if (MainMenu_Handler::_instance) MainMenu_Handler::_instance->isBestScore = false;
    } else {
        Show(_resultLable, kNoMovesText);
        Show(_newBestScoreLable, "");
        Show(_scoreLable, std::to_string(score));
        Show(_bestScoreLable, std::to_string(best));
        if (_cupIconObj) _cupIconObj->SetActive(true);
    }
    const GameStats::GameCounters game = GameStats::ReadGame();
    Show(_linesLable, std::to_string(game.linesCleared));
    Show(_chainLable, "x" + std::to_string(game.longestChain));
    Show(_tilesLable, std::to_string(game.tilesPlaced));
}

void GameOver_Handler::ShowBtns() { SlidingButtons::SlideIn(_BtnsTweenPos); }

void GameOver_Handler::HideBtns() { SlidingButtons::SlideOut(_BtnsTweenPos); }

void GameOver_Handler::Menu() {
    ScreenCalls::Click();
    HideBtns();
    // The wait gives the buttons time to slide out before the card is deactivated.
    Invoke("Menu_Delayed", kCloseDelay);
}

void GameOver_Handler::Menu_Delayed() {
    EnableScreen(false);
    if (MainMenu_Handler::_instance) MainMenu_Handler::_instance->EnableScreen(true);
}

void GameOver_Handler::Replay() {
    ScreenCalls::Click();
    HideBtns();
    Invoke("Replay_Delayed", kCloseDelay);
}

void GameOver_Handler::Replay_Delayed() {
    // Closing through EnableScreen also releases the rating prompt held while the card was up.
    EnableScreen(false);
    // After a daily, the game played again is the normal one: the day's daily has been played.
    DailyGame::PlayNormal();
    if (GameManager::_instance) GameManager::_instance->StartGame();
}

void GameOver_Handler::ShareBtn() {
    ScreenCalls::Click();
    if (!Custom_Sharing::instance) return;
    if (DailyGame::active()) {
        // The same game for everyone: the figures, never the board.
        const int score = GameManager::_instance ? GameManager::_instance->score : 0;
        const GameStats::GameCounters game = GameStats::ReadGame();
        // The day is the one the daily was dealt for, not Today(), so a card shared after midnight
        // still names the right game.
        Custom_Sharing::instance->ShareText(
            DailyGame::ShareText(DailyGame::day(), score, game.linesCleared, game.longestChain));
    } else {
        Custom_Sharing::instance->Share();
    }
}

}  // namespace zumlo
