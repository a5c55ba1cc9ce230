#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace zumlo {

class GameObject;
class Label;
class Sprite;

// What a player has done over all finished games, kept in the integrity-protected preference store and
// shown on a small panel opened from the settings screen.
class GameStats : public SharedBehaviour<GameStats> {
public:
    static inline GameStats* _instance = nullptr;

    static constexpr int kRecentGames = 20;
    static inline const std::string kGamesPlayed = "Stats_GamesPlayed";
    static inline const std::string kLinesCleared = "Stats_LinesCleared";
    static inline const std::string kLongestChain = "Stats_LongestChain";
    static inline const std::string kTilesPlaced = "Stats_TilesPlaced";
    static inline const std::string kRecentPrefix = "Stats_Recent";  // + 0..19, a ring of final scores

    struct Totals {
        int gamesPlayed = 0;
        int bestScore = 0;
        int averageRecent = 0;  // of the last 20 finished games, rounded down
        int linesCleared = 0;
        int longestChain = 0;
        int tilesPlaced = 0;
    };

    // The panel, filled by the scene.
    GameObject* _panel = nullptr;
    std::vector<Label*> _values;  // in the order of Totals
    std::vector<Label*> _captions;
    Sprite* _card = nullptr;

    // The game in progress; written to the store only when the game has finished.
    void StartOfGame();
    void TilesPlaced(int count);
    void LinesCleared(int lines, int chainStep);
    void GameFinished(int finalScore);

    static Totals Read();
    void ShowPanel(bool show);
    bool PanelShown() const;

private:
    int lines_ = 0, tiles_ = 0, chain_ = 0;
    bool recorded_ = true;  // nothing to record before a game has started
};

}  // namespace zumlo
