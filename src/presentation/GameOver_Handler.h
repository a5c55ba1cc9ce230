#pragma once
#include "platform/core/Component.h"

namespace zumlo {

class Label;
class GameObject;
class TweenPosition;

// A result screen for a finished game: headline, final and best score (or the new best), the game's own
// figures, and the menu, replay and share buttons that slide in from above and out downwards.
class GameOver_Handler : public SharedBehaviour<GameOver_Handler, ClaimAt::Start> {
public:
    static inline GameOver_Handler* _instance = nullptr;

    Label* _scoreLable = nullptr;
    Label* _bestScoreLable = nullptr;
    Label* _newBestScoreLable = nullptr;
    Label* _resultLable = nullptr;
    GameObject* _cupIconObj = nullptr;
    TweenPosition* _BtnsTweenPos = nullptr;
    // This game's figures, from the statistics' running counters.
    Label* _linesLable = nullptr;
    Label* _chainLable = nullptr;
    Label* _tilesLable = nullptr;

    static constexpr const char* kNewBestText = "New Best Score";
    static constexpr const char* kNoMovesText = "No More Moves!";
    static constexpr float kCloseDelay = 0.5f;

    void Start() override;

    void EnableScreen(bool _enable);
    void SetScores();
    void ShowBtns();
    void HideBtns();
    void Menu();
    void Menu_Delayed();
    void Replay();
    void Replay_Delayed();
    // Shares the game through the platform's share sheet.
    void ShareBtn();
    // Whether the card is up, for the state dump and the tests.
    bool shown() const;

    const InvokeMap* invokables() const override;
};

}  // namespace zumlo
