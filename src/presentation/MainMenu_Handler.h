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
    // The daily entry: its caption and the line under it.
    Label* _dailyLable = nullptr;
    Label* _dailyNoteLable = nullptr;

    static constexpr const char* kDailyText = "Daily";
    static constexpr const char* kDailyNewText = "Today's game";
    static constexpr const char* kDailyResumeText = "Resume";
    static constexpr const char* kDailyDoneText = "Daily: done";
    bool isBestScore = false;    // set by the end of a game that beat the best; celebrated once
    bool isGDPRCountry = false;  // last value of the services' consent-button event

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void EnableScreen(bool _enable);
    void Play();
    // Starts or resumes the daily; once today's is finished the entry only shows its score.
    void Daily();
    // Shows the daily's state on the entry. While it counts down to the next daily it comes back (RefreshDaily)
    // when the shown minute changes, never more often, so an idle menu sleeps.
    void ShowDaily();
    void RefreshDaily();
    // "Next in h:mm", the minutes rounded up.
    static std::string NextDailyText(int seconds);
    void ChangeTheme();
    void Settings();
    void RateBtn();
    void Custom_IDN_IsShowGDPRButton(bool obj);

    const InvokeMap* invokables() const override;

private:
    int gdprToken_ = 0;       // 0: not subscribed
    bool dailyTick_ = false;  // a RefreshDaily is on its way
};

}  // namespace zumlo
