#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace zumlo {

class GameObject;
class Label;
class Sprite;

// What a player has done over all games, kept in the integrity-protected preference store and shown on a
// small panel opened from the settings screen. The running game's own counters live in the same store,
// beside the board's save file, so a game played over several launches adds up whole.
class GameStats : public SharedBehaviour<GameStats> {
public:
    static inline GameStats* _instance = nullptr;

    static constexpr int kRecentGames = 20;
    static inline const std::string kGamesPlayed = "Stats_GamesPlayed";
    static inline const std::string kLinesCleared = "Stats_LinesCleared";
    static inline const std::string kLongestChain = "Stats_LongestChain";
    static inline const std::string kTilesPlaced = "Stats_TilesPlaced";
    static inline const std::string kRecentPrefix = "Stats_Recent";  // + 0..19, a ring of final scores

    // The game in progress (or the last one, until the next starts).
    static inline const std::string kGameLines = "Stats_GameLines";
    static inline const std::string kGameTiles = "Stats_GameTiles";
    static inline const std::string kGameChain = "Stats_GameChain";
    // 1 once the game has been counted in the totals, its score in the newest slot of the ring; the lines
    // and tiles it had then, so that a continued game adds only what came after.
    static inline const std::string kGameCounted = "Stats_GameCounted";
    static inline const std::string kGameCountedLines = "Stats_GameCountedLines";
    static inline const std::string kGameCountedTiles = "Stats_GameCountedTiles";

    struct Totals {
        int gamesPlayed = 0;
        int bestScore = 0;
        int averageRecent = 0;  // of the last 20 games, rounded down
        int linesCleared = 0;
        int longestChain = 0;
        int tilesPlaced = 0;
    };

    // One game's counters, over all its launches and continues.
    struct GameCounters {
        int linesCleared = 0;
        int tilesPlaced = 0;
        int longestChain = 0;
    };

    // The panel, filled by the scene.
    GameObject* _panel = nullptr;
    std::vector<Label*> _values;  // in the order of Totals
    std::vector<Label*> _captions;
    Sprite* _card = nullptr;

    // A new game: its counters start at 0, in the store too.
    void StartOfGame();
    // The saved game is played on: its counters come back from the store.
    void ResumeGame();
    void TilesPlaced(int count);
    void LinesCleared(int lines, int chainStep);
    // Written with every save of the board, so the store always matches the saved game.
    void SaveGame();
    // The end check found no move: the game counts as played, with this score. A continued game that is
    // decided again updates its own entry.
    void GameDecided(int score);

    GameCounters Current() const { return {lines_, tiles_, chain_}; }

    // As stored: the running game's counters, and the totals.
    static GameCounters ReadGame();
    static Totals Read();
    void ShowPanel(bool show);
    bool PanelShown() const;

private:
    int lines_ = 0, tiles_ = 0, chain_ = 0;
};

}  // namespace zumlo
