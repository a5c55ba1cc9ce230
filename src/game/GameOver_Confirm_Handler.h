#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

class TweenPosition;
class Sprite;

// The offer shown when a game has ended: a panel that slides in from above with a falling countdown bar,
// "Continue" (watch a rewarded video and play on with an empty board) and "Close" (end the game).
class GameOver_Confirm_Handler : public SharedBehaviour<GameOver_Confirm_Handler> {
public:
    using ThisUpdate = void (GameOver_Confirm_Handler::*)();

    static inline GameOver_Confirm_Handler* _instance = nullptr;

    Part<TweenPosition> _tweenPos;    // on the panel's own object
    Part<Sprite> _barSprite;          // the countdown bar, a child of the panel
    ThisUpdate thisUpdate = nullptr;  // the per-frame step; empty until the countdown is armed

    static constexpr Vec3 AbovePosition{0, 720, 0};
    static constexpr Vec3 ShownPosition{0, 30, 0};
    static constexpr Vec3 BelowPosition{0, -720, 0};
    static constexpr float BarSpeed = 0.37f;  // bar fill per second of smoothed frame time

    void Start() override;
    void Update() override;

    void EnableScreen(bool _enable);
    void StartDecreaseBar();
    void DecreaseBar();
    void OkBtn();
    void Close();
    void ContinueGame();
    void GotoGameOver(bool shouldDelay);
    void GameOverConfirm();

    const InvokeMap* invokables() const override;

private:
    void CloseSlideDone();  // "CloseSlideDone": the slide-out after "Close" is over
    bool endScheduled_ = false;
    bool closing_ = false;
    bool offerOpen_ = false;
};

}  // namespace zumlo
