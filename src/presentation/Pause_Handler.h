#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "presentation/SlidingButtons.h"

namespace zumlo {

class TweenPosition;
class TweenAlpha;
class Sprite;

// The in-game pause screen: dims the board and slides in resume, restart, home, sound and theme.
class Pause_Handler : public SharedBehaviour<Pause_Handler, ClaimAt::Start> {
public:
    static inline Pause_Handler* _instance = nullptr;

    TweenPosition* _BtnsTweenPos = nullptr;
    TweenAlpha* _backgroundAlpha = nullptr;
    Sprite* _volumeSprite = nullptr;

    static constexpr float kCloseDelay = 0.5f;
    static constexpr float kHomeDelay = 0.3f;
    static constexpr Vec3 kBtnsAbove = SlidingButtons::kAbove;
    static constexpr Vec3 kBtnsRest = SlidingButtons::kRest;
    static constexpr Vec3 kBtnsBelow = SlidingButtons::kBelow;

    void Start() override;

    void EnableScreen(bool _enable);
    void SetVolumeBtn();
    void ShowBtns();
    void HideBtns();
    void DisableScreenDelay();
    void PlayBtn();
    void ReplayBtn();
    void HomeBtn();
    void GotoHomeScreen();
    void VolumeBtn();
    void ThemeBtn();

    const InvokeMap* invokables() const override;

private:
    // What "Restart" does once there is nothing to lose or the player has agreed to lose it.
    void StartOver();
};

}  // namespace zumlo
