#include "game/GameManager.h"

#include "game/GameOver_Confirm_Handler.h"
#include "game/GridManager.h"
#include "game/HUD_Manager.h"
#include "game/SumManager.h"
#include "pieces/InputManager.h"
#include "pieces/TileManager.h"
#include "pieces/Tutorial_Manager.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Camera.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/Color_Handler.h"
#include "presentation/DailyGame.h"
#include "presentation/GameStats.h"
#include "presentation/Load_Manager.h"
#include "presentation/MainMenu_Handler.h"
#include "presentation/SaveManager.h"
#include "presentation/ShakeEffect.h"
#include "services/Custom_IDN.h"

namespace zumlo {

namespace {
void AllowInput() {
    if (InputManager::instance) InputManager::instance->canTakeInput = true;
}

// The level name of the progression events.
const char* LevelName() { return DailyGame::active() ? "Daily" : "Infinite"; }
}  // namespace

void GameManager::Start() {
    Input::multiTouchEnabled = false;
    Screen::sleepTimeout = -1;
    Application::targetFrameRate = 60;
    // Invoke goes by name, so the name must also stand in the map that invokables returns.
    Invoke("InitializeGame", 0.02f);
    // Guards against a second Start: two subscriptions would handle one finished video twice.
    if (!subscribed_) {
        subscribed_ = true;
        subscription_ = Custom_IDN::RewardedVideoAdComplete.Subscribe(
            [this](RewardedVideoAdResult result, RewardedVideoAdPurpose purpose) {
                Custom_IDN_RewardedVideoAdComplete(result, purpose);
            });
    }
}

void GameManager::OnDestroy() {
    // The handler points at this component: it must not outlive it.
    if (subscribed_) Custom_IDN::RewardedVideoAdComplete.Unsubscribe(subscription_);
    // A further OnDestroy then does nothing, and a new Start may subscribe again.
    subscribed_ = false;
}

void GameManager::InitializeGame() {
    if (GridManager::_instance) GridManager::_instance->InitializeGrid();
    if (SumManager::_instance) SumManager::_instance->Initialize();
    if (Color_Handler::_instance) Color_Handler::_instance->Initialize();
}

void GameManager::StartGame() {
    GameStats* stats = GameStats::_instance;
    GridManager* grid = GridManager::_instance;
    SumManager* sums = SumManager::_instance;
    HUD_Manager* hud = HUD_Manager::_instance;
    isGameOver = false;
    if (DailyGame::active()) {
        StartDaily();
    } else if (PrefKeys::GetTutorial() == 0) {
        // Stored before the lesson runs: leaving half-way does not bring it back.
        PrefKeys::SetTutorial(1);
        if (grid) grid->ResetGrid();
        if (sums) sums->Reset();
        if (hud) hud->Reset();
        if (Tutorial_Manager::_instance) Tutorial_Manager::_instance->StartTutorial();
    } else if (SaveManager::isFileExist(model::kSaveFolder, model::kSaveFile)) {
        if (TileManager::_instance) TileManager::_instance->DeleteAllShapes();
        if (grid) grid->ResetGrid();
        // Before the load: its check may clear lines or decide the game.
        if (stats) stats->ResumeGame();
        // A damaged file has been replaced by a fresh deal.
        if (Load_Manager::_instance && !Load_Manager::_instance->LoadGame() && stats) stats->StartOfGame();
    } else {
        if (stats) stats->StartOfGame();
        if (grid) grid->ResetGrid();
        if (sums) sums->Reset();
        if (hud) hud->Reset();
        if (TileManager::_instance) TileManager::_instance->Reset();
    }
    Custom_IDN::LevelStart(ProgressionState::Start, LevelName());
    // A resumed board may already have been decided by its load's check, or be clearing a line; the end of
    // that check gives input back.
    if (!isGameOver && !(grid && grid->IsResolving())) AllowInput();
}

void GameManager::StartDaily() {
    GameStats* stats = GameStats::_instance;
    GridManager* grid = GridManager::_instance;
    TileManager* tiles = TileManager::_instance;
    if (SaveManager::isFileExist(model::kSaveFolder, model::kDailySaveFile) && DailyGame::Resume()) {
        if (tiles) tiles->DeleteAllShapes();
        if (grid) grid->ResetGrid();
        if (stats) stats->ResumeGame();
        if (Load_Manager::_instance && Load_Manager::_instance->LoadGame()) return;
        // The damaged board has been replaced by a deal that went on from the saved draws: the day's own
        // first deal instead.
        if (tiles) tiles->DeleteAllShapes();
    }
    DailyGame::Begin(DailyGame::PendingDay());
    if (stats) stats->StartOfGame();
    if (grid) grid->ResetGrid();
    if (SumManager::_instance) SumManager::_instance->Reset();
    if (HUD_Manager::_instance) HUD_Manager::_instance->Reset();
    if (tiles) tiles->Reset();
}

void GameManager::GameOver() {
    isGameOver = true;
    if (InputManager* input = InputManager::instance) {
        input->canTakeInput = false;
        input->ReturnSelectedShape();
    }
    // A daily has its own best, kept with its day's score by the statistics.
    const bool daily = DailyGame::active();
    const int best = daily ? DailyGame::Best() : PrefKeys::GetBestScore();
    bool beaten = best < score;
    if (daily) {
        // Counted for the day it was started on, whatever the date is now; only a day's first finished daily
        // counts, its best included.
        beaten = GameStats::DailyFinished(DailyGame::day(), score) && beaten;
        DailyGame::ForgetDeal();
    } else if (beaten) {
        PrefKeys::SetBestScore(score);
    }
    if (MainMenu_Handler::_instance) MainMenu_Handler::_instance->isBestScore = beaten;
    if (GameStats::_instance) GameStats::_instance->GameDecided(score);
    Invoke("GameOverDelay", 0.25f);
}

void GameManager::GameOverDelay() {
    if (GameOver_Confirm_Handler::_instance) GameOver_Confirm_Handler::_instance->EnableScreen(true);
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_GameOver_Sound();
    Custom_IDN::TriggerHaptic(TriggerType::Heavy);
    if (ShakeEffect::instance) ShakeEffect::instance->StartShake();
}

void GameManager::DealyGameOver() { Custom_IDN::LevelClear(ProgressionState::Complete, LevelName()); }

// Only asks for the video; without one available the click does nothing. The game goes on later,
// when the result arrives through the event subscribed in Start.
void GameManager::ContinueBtn_Click() {
    if (Custom_IDN::isRewardedVideoAvailable()) Custom_IDN::ShowRewardedVideoAd(RewardedVideoAdPurpose::CountinueGame);
}

// The event carries results for other purposes too, so both values must match. A video that did
// not succeed leaves the game ended.
void GameManager::Custom_IDN_RewardedVideoAdComplete(RewardedVideoAdResult result, RewardedVideoAdPurpose purpose) {
    if (result == RewardedVideoAdResult::Success && purpose == RewardedVideoAdPurpose::CountinueGame)
        HandleOnRewardVideoComplete();
}

void GameManager::HandleOnRewardVideoComplete() {
    if (GameOver_Confirm_Handler::_instance) GameOver_Confirm_Handler::_instance->ContinueGame();
}

// Gives a fresh board, sums and tray, but leaves `score` and HUD_Manager alone, unlike a new game
// in StartGame. The flag is cleared before input opens, because a decided game takes no shapes.
void GameManager::Continue() {
    isGameOver = false;
    if (GridManager::_instance) GridManager::_instance->ResetGrid();
    if (SumManager::_instance) SumManager::_instance->Reset();
    if (TileManager::_instance) TileManager::_instance->Reset();
    AllowInput();
}

void GameManager::EnableUIRoot(bool isEnable) {
    if (UIroot) UIroot->SetActive(isEnable);
}

const InvokeMap* GameManager::invokables() const {
    // Built on the first call and shared by all instances. A method that is to be started by name
    // needs its entry here.
    static const InvokeMap m = MakeInvokeMap<GameManager>({
        {"InitializeGame", &GameManager::InitializeGame},
        {"GameOverDelay", &GameManager::GameOverDelay},
        {"DealyGameOver", &GameManager::DealyGameOver},
        {"StartGame", &GameManager::StartGame},
        {"Continue", &GameManager::Continue},
    });
    return &m;
}

}  // namespace zumlo
