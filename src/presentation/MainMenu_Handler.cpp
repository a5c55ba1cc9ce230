#include "presentation/MainMenu_Handler.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/device/Application.h"
#include "platform/ui/Widget.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/Color_Handler.h"
#include "presentation/Particles_Handler.h"
#include "presentation/PrefKeys.h"
#include "presentation/SaveManager.h"
#include "presentation/ScreenCalls.h"
#include "presentation/Settings_Handler.h"
#include "services/Custom_IDN.h"

namespace zumlo {

namespace {

// "Score" of the saved game, truncated towards zero; nothing when the text is not a document with a
// usable number there (the menu then shows the score in memory).
std::optional<int> SavedScore(const std::string& text) {
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto it = doc.find("Score");
    if (it == doc.end() || !it->is_number()) return std::nullopt;
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    const double v = std::trunc(it->get<double>());
    if (!std::isfinite(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

void MainMenu_Handler::Start() {
    if (!_instance) _instance = this;
    EnableScreen(true);
}

void MainMenu_Handler::OnEnable() {
    if (gdprToken_ == 0)
        gdprToken_ = Custom_IDN::isShowGDPRButton.Subscribe([this](bool obj) { Custom_IDN_IsShowGDPRButton(obj); });
}

void MainMenu_Handler::OnDisable() {
    if (gdprToken_ != 0) Custom_IDN::isShowGDPRButton.Unsubscribe(gdprToken_);
    gdprToken_ = 0;
}

void MainMenu_Handler::OnDestroy() {
    OnDisable();
    if (_instance == this) _instance = nullptr;
}

void MainMenu_Handler::EnableScreen(bool _enable) {
    GameManager* game = GameManager::_instance;
    std::optional<int> saved;
    if (SaveManager::isFileExist(SaveManager::kFolder, SaveManager::kFile))
        if (auto text = SaveManager::ReadFile(SaveManager::kFolder, SaveManager::kFile)) saved = SavedScore(*text);
    if (saved && game) game->score = *saved;
    const int shown = saved ? *saved : (game ? game->score : 0);
    if (_scoreLable) _scoreLable->text = std::to_string(shown);

    if (_bestLable) _bestLable->text = std::to_string(PrefKeys::GetBestScore());

    if (isBestScore) {
        if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_BestScore_Sound();
        if (Particles_Handler::_instance) Particles_Handler::_instance->Play_Cannon_Particles();
        isBestScore = false;
    }

    gameObject()->SetActive(_enable);
}

void MainMenu_Handler::Play() {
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
    if (!link.empty()) Application::OpenURL(link);
}

void MainMenu_Handler::Custom_IDN_IsShowGDPRButton(bool obj) { isGDPRCountry = obj; }

}  // namespace zumlo
