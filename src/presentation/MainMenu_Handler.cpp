#include "presentation/MainMenu_Handler.h"

#include <optional>
#include <string>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/device/Application.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Widget.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/Color_Handler.h"
#include "presentation/DailyGame.h"
#include "presentation/GameStats.h"
#include "presentation/NewBestBanner.h"
#include "presentation/Particles_Handler.h"
#include "presentation/SaveManager.h"
#include "presentation/ScreenCalls.h"
#include "presentation/Settings_Handler.h"
#include "services/Custom_IDN.h"

namespace zumlo {

namespace {
void Show(Label* label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void MainMenu_Handler::Start() { EnableScreen(true); }

// Listening for the whole life, not only while shown: the report comes 0.5 s after the consent decision, and a
// player who has left the menu by then must still get the consent row in Settings.
void MainMenu_Handler::Awake() {
    gdprToken_ = Custom_IDN::isShowGDPRButton.Subscribe([this](bool obj) { Custom_IDN_IsShowGDPRButton(obj); });
}

void MainMenu_Handler::OnDisable() {
    // "New best!" celebrates on the menu; it must not stand over the next game's board.
    if (NewBestBanner::_instance) NewBestBanner::_instance->Dismiss();
}

void MainMenu_Handler::OnDestroy() {
    OnDisable();
    // A copy that was never woken holds the original's token, not a subscription of its own.
    if (awoken && gdprToken_ != 0) Custom_IDN::isShowGDPRButton.Unsubscribe(gdprToken_);
    gdprToken_ = 0;
}

void MainMenu_Handler::EnableScreen(bool _enable) {
    GameManager* game = GameManager::_instance;
    // The saved score, read through the checked reader: a damaged file shows the score in memory instead.
    std::optional<int> saved;
    if (SaveManager::isFileExist(SaveManager::kFolder, SaveManager::kFile)) saved = SaveManager::ReadSavedScore();
    if (saved && game) game->score = *saved;
    const int shown = saved ? *saved : (game ? game->score : 0);
    if (_scoreLable) _scoreLable->text = std::to_string(shown);

    if (_bestLable) _bestLable->text = std::to_string(PrefKeys::GetBestScore());

    if (isBestScore) {
        if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_BestScore_Sound();
        if (Particles_Handler::_instance) Particles_Handler::_instance->Play_Cannon_Particles();
        if (NewBestBanner::_instance) NewBestBanner::_instance->Show();
        isBestScore = false;
    }

    gameObject()->SetActive(_enable);
    if (_enable) {
        ShowDaily();
        Custom_IDN::ShowHeldRatePrompt();
    }
}

void MainMenu_Handler::Daily() {
    ScreenCalls::LightHaptic();
    ScreenCalls::Click();
    if (!DailyGame::Select()) {
        ShowDaily();
        return;
    }
    gameObject()->SetActive(false);
    if (GameManager::_instance) GameManager::_instance->StartGame();
}

std::string MainMenu_Handler::NextDailyText(int seconds) {
    const int minutes = (std::max(seconds, 0) + 59) / 60;
    const std::string mm = std::to_string(minutes % 60);
    return "Next in " + std::to_string(minutes / 60) + ":" + (mm.size() < 2 ? "0" + mm : mm);
}

void MainMenu_Handler::RefreshDaily() {
    dailyTick_ = false;
    ShowDaily();
}

void MainMenu_Handler::ShowDaily() {
    if (!gameObject()->activeInHierarchy()) return;
    const model::Day today = DailyGame::Today();
    if (DailyGame::InProgress()) {
        Show(_dailyLable, kDailyText);
        Show(_dailyNoteLable, kDailyResumeText);
    } else if (GameStats::DailyDone(today)) {
        const std::optional<int> score = GameStats::DailyScore(today);
        Show(_dailyLable, score ? std::string(kDailyText) + ": " + std::to_string(*score) : kDailyDoneText);
        const int seconds = DailyGame::SecondsToNextDay();
        Show(_dailyNoteLable, NextDailyText(seconds));
        // Back when the minute shown changes (the text rounds up, so that is at a whole minute before the day).
        const int untilChange = seconds % 60 == 0 ? 60 : seconds % 60;
        if (!dailyTick_) {
            dailyTick_ = true;
            Invoke("RefreshDaily", static_cast<float>(untilChange) + 0.05f);
        }
    } else {
        Show(_dailyLable, kDailyText);
        Show(_dailyNoteLable, kDailyNewText);
    }
}

const InvokeMap* MainMenu_Handler::invokables() const {
    static const InvokeMap m = MakeInvokeMap<MainMenu_Handler>({{"RefreshDaily", &MainMenu_Handler::RefreshDaily}});
    return &m;
}

void MainMenu_Handler::Play() {
    DailyGame::PlayNormal();
    ScreenCalls::LightHaptic();
    ScreenCalls::Click();
    gameObject()->SetActive(false);
    if (GameManager::_instance) GameManager::_instance->StartGame();
}

void MainMenu_Handler::ChangeTheme() {
    ScreenCalls::LightHaptic();
    ScreenCalls::Click();
    if (Color_Handler::_instance) Color_Handler::_instance->ChangeTheme();
}

void MainMenu_Handler::Settings() {
    ScreenCalls::LightHaptic();
    ScreenCalls::Click();
    gameObject()->SetActive(false);
    if (Settings_Handler::_instance) Settings_Handler::_instance->EnableScreen(true);
}

void MainMenu_Handler::RateBtn() {
    ScreenCalls::Click();
    const std::string link = Custom_IDN::GetRateLink();
    // With an empty link the press only clicks.
    if (!link.empty()) Application::OpenURL(link);
}

void MainMenu_Handler::Custom_IDN_IsShowGDPRButton(bool obj) {
    isGDPRCountry = obj;
    if (Settings_Handler::_instance) Settings_Handler::_instance->ShowConsentRow();
}

}  // namespace zumlo
