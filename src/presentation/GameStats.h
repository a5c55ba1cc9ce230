#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/Daily.h"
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

    // The daily game: its best, the streak, and the scores of the last kDailyDays days in a ring by day.
    static constexpr int kDailyDays = 7;
    static inline const std::string kDailyBest = "Stats_DailyBest";
    static inline const std::string kDailyLast = "Stats_DailyLast";  // last finished day + 1; 0: none yet
    static inline const std::string kDailyStreak = "Stats_DailyStreak";
    static inline const std::string kDailyLongest = "Stats_DailyLongest";
    static inline const std::string kDailyDayPrefix = "Stats_DailyDay";      // + day % 7: that slot's day + 1
    static inline const std::string kDailyScorePrefix = "Stats_DailyScore";  // + day % 7: its score
    // A daily's running counters are its own, so a normal game in progress keeps its figures.
    static inline const std::string kDailySuffix = "_Daily";

    struct Daily {
        model::Streak streak;
        int best = 0;
    };

    struct Totals {
        int gamesPlayed = 0;
        int bestScore = 0;
        int averageRecent = 0;  // of the last 20 games, rounded down
        int linesCleared = 0;
        int longestChain = 0;
        int tilesPlaced = 0;
        int dailyStreak = 0;  // as it stands today: 0 once a day has been missed
        int longestStreak = 0;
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
    // The last seven days, oldest first: a tile each, lit for a finished daily, with its day of the month.
    std::vector<Sprite*> _days;
    std::vector<Label*> _dayLabels;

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

    // A finished daily of `day`: the first one of a day counts (best, streak, its score for the day); false, and
    // nothing changes, for a later one.
    static bool DailyFinished(model::Day day, int score);
    static Daily ReadDaily();
    // A day is done once a daily of it, or of a later day, has been finished: turning the clock back brings no
    // second daily.
    static bool DailyDone(model::Day day);
    // The score of a finished day among the last kDailyDays before the latest finished one.
    static std::optional<int> DailyScore(model::Day day);
    // The last kDailyDays days up to `today`, oldest first: whether each had a finished daily.
    static std::array<bool, kDailyDays> LastDays(model::Day today);
    // The key of a running-game counter for the game in play (the daily's have their own).
    static std::string GameKey(const std::string& key);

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
