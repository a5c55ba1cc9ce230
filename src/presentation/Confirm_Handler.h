#pragma once
#include <functional>

#include "platform/core/Component.h"

namespace zumlo {

class TweenScale;

// The small box that asks "Start over? This game will be lost." before a press throws away a game that
// has something to lose; "Yes" goes on with the press, "No" leaves everything as it was.
class Confirm_Handler : public SharedBehaviour<Confirm_Handler> {
public:
    static inline Confirm_Handler* _instance = nullptr;

    TweenScale* _popTween = nullptr;  // the card grows in when the box opens

    static constexpr float kPopDuration = 0.15f;
    static constexpr float kPopFrom = 0.85f;

    void Start() override;

    // Opens the box; `onYes` runs when the player answers "Yes".
    void Ask(std::function<void()> onYes);
    void YesBtn();
    void NoBtn();

    // The game that play would resume holds a placed tile or points.
    static bool SavedGameHasProgress();
    // Runs `press` at once when there is nothing to lose, or once the player has answered "Yes".
    static void AskIfProgress(std::function<void()> press);

private:
    std::function<void()> onYes_;
};

}  // namespace zumlo
