#pragma once
#include "model/Board.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace zumlo {

enum class RewardedVideoAdResult;
enum class RewardedVideoAdPurpose;

// The spine of a game: device settings at start-up, building the board once, starting, ending and
// continuing a game, reporting level start and end.
class GameManager : public SharedBehaviour<GameManager> {
public:
    static inline GameManager* _instance = nullptr;

    float cellWidth = 64;                 // distance between neighbouring cell centres, UI units
    int _gridLength = model::kBoardSize;  // rows = columns of the board
    int score = 0;                        // running score; raised only by HUD_Manager::UpdateScoreLabel
    // The score stops here instead of wrapping round; a save file holding more is damaged.
    static constexpr int kMaxScore = model::kMaxScore;
    // Set when the end-of-game check ends the game, cleared when a game starts or continues: a decided game
    // takes no more shapes and no pause.
    bool isGameOver = false;
    GameObject* UIroot = nullptr;

    void Start() override;
    void OnDestroy() override;

    void InitializeGame();
    void StartGame();
    // StartGame's daily branch: the daily in progress, or a fresh one of the chosen day from its first deal.
    void StartDaily();
    void GameOver();
    void GameOverDelay();
    void DealyGameOver();
    void ContinueBtn_Click();
    void Custom_IDN_RewardedVideoAdComplete(RewardedVideoAdResult result, RewardedVideoAdPurpose purpose);
    void HandleOnRewardVideoComplete();
    void Continue();
    void EnableUIRoot(bool isEnable);

    const InvokeMap* invokables() const override;

private:
    bool subscribed_ = false;
    int subscription_ = 0;
};

}  // namespace zumlo
