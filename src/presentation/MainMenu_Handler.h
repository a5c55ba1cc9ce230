#pragma once
#include "platform/core/Component.h"

namespace zumlo {

class Label;

// The first screen and the one a finished game returns to: the saved or last score, the best score,
// the best-score celebration, and the play, theme, settings and rate buttons.
class MainMenu_Handler : public SharedBehaviour<MainMenu_Handler, ClaimAt::Start> {
public:
    static inline MainMenu_Handler* _instance = nullptr;

    Label* _bestLable = nullptr;
    Label* _scoreLable = nullptr;
    bool isBestScore = false;    // set by the end of a game that beat the best; celebrated once
    bool isGDPRCountry = false;  // last value of the services' consent-button event

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void EnableScreen(bool _enable);
    void Play();
    void ChangeTheme();
    void Settings();
    void RateBtn();
    void Custom_IDN_IsShowGDPRButton(bool obj);

private:
    int gdprToken_ = 0;  // 0: not subscribed
};

}  // namespace zumlo
