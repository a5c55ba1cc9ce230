#pragma once
#include "platform/core/Component.h"

namespace zumlo {

class Label;
class TweenScale;

// The score and best-score labels and the pause button. The only place the running score grows.
class HUD_Manager : public SharedBehaviour<HUD_Manager> {
public:
    static inline HUD_Manager* _instance = nullptr;

    Label* _scoreLable = nullptr;
    Label* _bestScoreLable = nullptr;
    TweenScale* _scoreTweenScale = nullptr;
    int tempScore = 0;
    float scoreIncrementalCounter = 0;
    bool isStartIncrement = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void UpdateScoreLabel(int _score, bool isScoreAnim);
    void Reset();
    void UpdateBestScoreLabel();
    void PauseBtn();
    // Pause was pressed while a move played out, and its screen waits for the move to settle.
    bool PauseHeld() const { return pauseHeld_; }

    // The value the count-up shows at `counter` (truncated towards zero).
    static int CountUpValue(int from, int to, float counter);

private:
    bool pauseHeld_ = false;  // pressed while a move played out; opens once it has settled
};

}  // namespace zumlo
