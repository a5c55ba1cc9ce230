#include "game/GameManager.h"

#include "game/GridManager.h"
#include "game/HUD_Manager.h"
#include "game/Linked.h"
#include "game/SumManager.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/Camera.h"
#if ZUMLO_LINK_PIECES
#include "pieces/InputManager.h"
#include "pieces/TileManager.h"
#endif
#if ZUMLO_LINK_TUTORIAL
#include "pieces/Tutorial_Manager.h"
#endif
#if ZUMLO_LINK_SAVE
#include "presentation/Load_Manager.h"
#include "presentation/PrefKeys.h"
#include "presentation/SaveManager.h"
#endif
#if ZUMLO_LINK_SCREENS
#include "presentation/AudioClip_Manager.h"
#include "presentation/Color_Handler.h"
#include "presentation/MainMenu_Handler.h"
#include "presentation/ShakeEffect.h"
#endif
#if ZUMLO_LINK_SERVICES
#include "services/Custom_IDN.h"
#endif
#if ZUMLO_LINK_OFFER
#include "game/GameOver_Confirm_Handler.h"
#endif

namespace zumlo {

namespace {
void AllowInput() {
#if ZUMLO_LINK_PIECES
    if (InputManager::instance) InputManager::instance->canTakeInput = true;
#endif
}
}  // namespace

void GameManager::Awake() {
    if (!_instance) _instance = this;
}

void GameManager::Start() {
    Input::multiTouchEnabled = false;
    Screen::sleepTimeout = -1;
    Application::targetFrameRate = 60;
    if (!_instance) _instance = this;
    Invoke("InitializeGame", 0.02f);
#if ZUMLO_LINK_SERVICES
    if (!subscribed_) {
        subscribed_ = true;
        subscription_ = Custom_IDN::RewardedVideoAdComplete.Subscribe(
            [this](RewardedVideoAdResult result, RewardedVideoAdPurpose purpose) {
                Custom_IDN_RewardedVideoAdComplete(result, purpose);
            });
    }
#endif
}

void GameManager::OnDestroy() {
#if ZUMLO_LINK_SERVICES
    // The handler points at this component: it must not outlive it.
    if (subscribed_) Custom_IDN::RewardedVideoAdComplete.Unsubscribe(subscription_);
#endif
    subscribed_ = false;
    if (_instance == this) _instance = nullptr;
}

void GameManager::InitializeGame() {
    if (GridManager::_instance) GridManager::_instance->InitializeGrid();
    if (SumManager::_instance) SumManager::_instance->Initialize();
#if ZUMLO_LINK_SCREENS
    if (Color_Handler::_instance) Color_Handler::_instance->Initialize();
#endif
}

void GameManager::StartGame() {
    GridManager* grid = GridManager::_instance;
    SumManager* sums = SumManager::_instance;
    HUD_Manager* hud = HUD_Manager::_instance;
    bool tutorialSeen = true;
    bool saved = false;
#if ZUMLO_LINK_SAVE
    tutorialSeen = PrefKeys::GetTutorial() != 0;
    saved = !tutorialSeen ? false : SaveManager::isFileExist("GamePlay", "Board.txt");
#endif
    if (!tutorialSeen) {
#if ZUMLO_LINK_SAVE
        PrefKeys::SetTutorial(1);
#endif
        if (grid) grid->ResetGrid();
        if (sums) sums->Reset();
        if (hud) hud->Reset();
#if ZUMLO_LINK_TUTORIAL
        if (Tutorial_Manager::_instance) Tutorial_Manager::_instance->StartTutorial();
#endif
    } else if (saved) {
#if ZUMLO_LINK_PIECES
        if (TileManager::_instance) TileManager::_instance->DeleteAllShapes();
#endif
        if (grid) grid->ResetGrid();
#if ZUMLO_LINK_SAVE
        if (Load_Manager::_instance) Load_Manager::_instance->LoadGame();
#endif
    } else {
        if (grid) grid->ResetGrid();
        if (sums) sums->Reset();
        if (hud) hud->Reset();
#if ZUMLO_LINK_PIECES
        if (TileManager::_instance) TileManager::_instance->Reset();
#endif
    }
#if ZUMLO_LINK_SERVICES
    Custom_IDN::LevelStart(ProgressionState::Start, "Infinite");
#endif
    AllowInput();
}

void GameManager::GameOver() {
#if ZUMLO_LINK_SAVE
    const int best = PrefKeys::GetBestScore();
    const bool beaten = best < score;
    if (beaten) PrefKeys::SetBestScore(score);
#if ZUMLO_LINK_SCREENS
    if (MainMenu_Handler::_instance) MainMenu_Handler::_instance->isBestScore = beaten;
#endif
#endif
    Invoke("GameOverDelay", 0.25f);
}

void GameManager::GameOverDelay() {
#if ZUMLO_LINK_OFFER
    if (GameOver_Confirm_Handler::_instance) GameOver_Confirm_Handler::_instance->EnableScreen(true);
#endif
#if ZUMLO_LINK_SCREENS
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_GameOver_Sound();
#endif
#if ZUMLO_LINK_SERVICES
    Custom_IDN::TriggerHaptic(TriggerType::Heavy);
#endif
#if ZUMLO_LINK_SCREENS
    if (ShakeEffect::instance) ShakeEffect::instance->StartShake();
#endif
}

void GameManager::DealyGameOver() {
#if ZUMLO_LINK_SERVICES
    Custom_IDN::LevelClear(ProgressionState::Complete, "Infinite");
#endif
}

void GameManager::ContinueBtn_Click() {
#if ZUMLO_LINK_SERVICES
    if (Custom_IDN::isRewardedVideoAvailable())
        Custom_IDN::ShowRewardedVideoAd(RewardedVideoAdPurpose::CountinueGame);
#endif
}

void GameManager::Custom_IDN_RewardedVideoAdComplete(RewardedVideoAdResult result, RewardedVideoAdPurpose purpose) {
#if ZUMLO_LINK_SERVICES
    if (result == RewardedVideoAdResult::Success && purpose == RewardedVideoAdPurpose::CountinueGame)
        HandleOnRewardVideoComplete();
#else
    (void)result;
    (void)purpose;
#endif
}

void GameManager::HandleOnRewardVideoComplete() {
#if ZUMLO_LINK_OFFER
    if (GameOver_Confirm_Handler::_instance) GameOver_Confirm_Handler::_instance->ContinueGame();
#endif
}

void GameManager::Continue() {
    if (GridManager::_instance) GridManager::_instance->ResetGrid();
    if (SumManager::_instance) SumManager::_instance->Reset();
#if ZUMLO_LINK_PIECES
    if (TileManager::_instance) TileManager::_instance->Reset();
#endif
    AllowInput();
}

void GameManager::EnableUIRoot(bool isEnable) {
    if (UIroot) UIroot->SetActive(isEnable);
}

const InvokeMap* GameManager::invokables() const {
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
