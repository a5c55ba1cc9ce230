/*
 * Gathers a player's totals, recent scores and daily streak in SecurePrefs and fills the
 * statistics panel from them. The running game's counters sit in three members; SaveGame writes
 * them and ResumeGame reads them back, under keys that GameKey picks by whether a daily is active.
 * GameDecided folds them into the totals, adding only the difference when a continued game is
 * decided again. DailyFinished keeps the streak and a ring of day slots apart from that, and
 * ShowPanel shows both. StartOfGame or ResumeGame has to run before a game's counts come in, or
 * they add to the previous game's figures.
 */
#include "presentation/GameStats.h"

#include <algorithm>
#include <climits>

#include "platform/core/GameObject.h"
#include "platform/services/SecurePrefs.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Widget.h"
#include "presentation/Color_Handler.h"
#include "presentation/DailyGame.h"

namespace zumlo {

namespace {

// Totals stop at the largest integer instead of wrapping into negative numbers.
int Add(int a, int b) { return b > 0 && a > INT_MAX - b ? INT_MAX : a + b; }

// A missing or negative entry reads as 0, so the sums and ring indexes built from it never start
// below zero.
int NonNegative(const std::string& key) { return std::max(0, SecurePrefs::GetInt(key, 0)); }

std::string RecentKey(int i) { return GameStats::kRecentPrefix + std::to_string(i); }

// The remainder of a negative number is negative in C++, hence the second step: day -1 gives -1,
// then 6, so the slot stays within 0..6.
int DailySlot(model::Day day) {
    return ((day % GameStats::kDailyDays) + GameStats::kDailyDays) % GameStats::kDailyDays;
}
std::string DailyDayKey(model::Day day) { return GameStats::kDailyDayPrefix + std::to_string(DailySlot(day)); }
std::string DailyScoreKey(model::Day day) { return GameStats::kDailyScorePrefix + std::to_string(DailySlot(day)); }

}  // namespace

void GameStats::StartOfGame() {
    PlayerPrefs::Batch once;
    lines_ = tiles_ = chain_ = 0;
    SaveGame();
    // With this flag cleared, GameDecided opens a new ring entry instead of overwriting the
    // previous game's.
    SecurePrefs::SetInt(GameKey(kGameCounted), 0);
    SecurePrefs::SetInt(GameKey(kGameCountedLines), 0);
    SecurePrefs::SetInt(GameKey(kGameCountedTiles), 0);
}

// The counted keys are left alone, so a game already in the totals is still known as such when it
// is decided again.
void GameStats::ResumeGame() {
    const GameCounters stored = ReadGame();
    lines_ = stored.linesCleared;
    tiles_ = stored.tilesPlaced;
    chain_ = stored.longestChain;
}

void GameStats::TilesPlaced(int count) { tiles_ = Add(tiles_, std::max(count, 0)); }

void GameStats::LinesCleared(int lines, int chainStep) {
    lines_ = Add(lines_, std::max(lines, 0));
    // Only the longest chain is kept: a step of 2 after one of 4 leaves 4.
    chain_ = std::max(chain_, chainStep);
}

void GameStats::SaveGame() {
    PlayerPrefs::Batch once;
    SecurePrefs::SetInt(GameKey(kGameLines), lines_);
    SecurePrefs::SetInt(GameKey(kGameTiles), tiles_);
    SecurePrefs::SetInt(GameKey(kGameChain), chain_);
}

void GameStats::GameDecided(int score) {
    PlayerPrefs::Batch once;
    // No save follows the last move of a game: its counters are written here.
    SaveGame();
    const int played = NonNegative(kGamesPlayed);
    // Counted before, and that entry is still the newest: a continued game brings its own entry up to date.
    const bool counted = SecurePrefs::GetInt(GameKey(kGameCounted), 0) == 1 && played > 0;
    // Capped at the current counter so the difference added below cannot be negative. With 12
    // lines counted earlier and 15 now, the total grows by 3.
    const int countedLines = counted ? std::min(NonNegative(GameKey(kGameCountedLines)), lines_) : 0;
    const int countedTiles = counted ? std::min(NonNegative(GameKey(kGameCountedTiles)), tiles_) : 0;
    // The 21st game (played is 20) wraps round to slot 0. Deciding it again finds played at 21,
    // and 21 - 1 leads back to that same slot.
    SecurePrefs::SetInt(RecentKey((counted ? played - 1 : played) % kRecentGames), std::max(score, 0));
    SecurePrefs::SetInt(kLinesCleared, Add(NonNegative(kLinesCleared), lines_ - countedLines));
    SecurePrefs::SetInt(kTilesPlaced, Add(NonNegative(kTilesPlaced), tiles_ - countedTiles));
    SecurePrefs::SetInt(kLongestChain, std::max(NonNegative(kLongestChain), chain_));
    // The new baseline: a later decision of this same game adds only what exceeds these figures.
    SecurePrefs::SetInt(GameKey(kGameCountedLines), lines_);
    SecurePrefs::SetInt(GameKey(kGameCountedTiles), tiles_);
    if (!counted) {
        SecurePrefs::SetInt(kGamesPlayed, Add(played, 1));
        SecurePrefs::SetInt(GameKey(kGameCounted), 1);
    }
}

// Only the per-game counters go through here; the totals use their plain keys, so daily and normal
// games add to the same ones.
std::string GameStats::GameKey(const std::string& key) { return DailyGame::active() ? key + kDailySuffix : key; }

bool GameStats::DailyFinished(model::Day day, int score) {
    // A day already finished, or one before the last finished day (the clock turned back), is not offered
    // again; a game of one that is finished all the same changes nothing.
    if (DailyDone(day)) return false;
    // Read before anything is written, because the new streak and best are worked out from the old
    // ones.
    const Daily before = ReadDaily();
    PlayerPrefs::Batch once;
    const model::Streak after = model::AfterFinish(before.streak, day);
    SecurePrefs::SetInt(kDailyLast, day + 1);
    SecurePrefs::SetInt(kDailyStreak, after.current);
    SecurePrefs::SetInt(kDailyLongest, after.longest);
    SecurePrefs::SetInt(kDailyBest, std::max(before.best, std::max(score, 0)));
    // The slot records which day it holds, not just a score: days 10 and 17 share slot 3, and
    // DailyScore tells them apart by this value.
    SecurePrefs::SetInt(DailyDayKey(day), day + 1);
    SecurePrefs::SetInt(DailyScoreKey(day), std::max(score, 0));
    return true;
}

GameStats::Daily GameStats::ReadDaily() {
    Daily d;
    const int last = SecurePrefs::GetInt(kDailyLast, 0);
    // A stored day beyond kLastDay is treated like none at all, which also makes the current
    // streak 0 below; the longest streak and the best score are still read.
    if (last > 0 && last - 1 <= model::kLastDay) d.streak.lastFinished = last - 1;
    d.streak.current = d.streak.lastFinished ? NonNegative(kDailyStreak) : 0;
    // Keeps the longest streak from ever reading lower than the current one.
    d.streak.longest = std::max(NonNegative(kDailyLongest), d.streak.current);
    d.best = NonNegative(kDailyBest);
    return d;
}

bool GameStats::DailyDone(model::Day day) {
    const Daily d = ReadDaily();
    return d.streak.lastFinished && day <= *d.streak.lastFinished;
}

std::optional<int> GameStats::DailyScore(model::Day day) {
    // A slot that was never written, or was since taken by another day, fails this test and yields
    // no score.
    if (SecurePrefs::GetInt(DailyDayKey(day), 0) != day + 1) return std::nullopt;
    return NonNegative(DailyScoreKey(day));
}

// Index 0 is today - 6 and the last index is today itself: for day 100 the array covers days 94 to
// 100.
std::array<bool, GameStats::kDailyDays> GameStats::LastDays(model::Day today) {
    std::array<bool, kDailyDays> days{};
    for (int i = 0; i < kDailyDays; ++i)
        days[static_cast<size_t>(i)] = DailyScore(today - (kDailyDays - 1) + i).has_value();
    return days;
}

GameStats::GameCounters GameStats::ReadGame() {
    return {NonNegative(GameKey(kGameLines)), NonNegative(GameKey(kGameTiles)), NonNegative(GameKey(kGameChain))};
}

GameStats::Totals GameStats::Read() {
    Totals t;
    t.gamesPlayed = NonNegative(kGamesPlayed);
    t.bestScore = std::max(0, PrefKeys::GetBestScore());
    t.linesCleared = NonNegative(kLinesCleared);
    t.longestChain = NonNegative(kLongestChain);
    t.tilesPlaced = NonNegative(kTilesPlaced);
    // Until the ring is full only its first slots hold scores: after 3 games, slots 0 to 2 are
    // averaged.
    const int recent = std::min(t.gamesPlayed, kRecentGames);
    // Wider than int, since twenty large scores could overflow one.
    long long sum = 0;
    for (int i = 0; i < recent; ++i) sum += NonNegative(RecentKey(i));
    t.averageRecent = recent > 0 ? static_cast<int>(sum / recent) : 0;
    const Daily daily = ReadDaily();
    t.dailyStreak = model::StreakOn(daily.streak, DailyGame::Today());
    t.longestStreak = daily.streak.longest;
    return t;
}

void GameStats::ShowPanel(bool show) {
    if (!_panel) return;
    if (show) {
        const Totals t = Read();
        // The order must match the labels in _values, which are paired with these figures by
        // position alone.
        const int values[] = {t.gamesPlayed,  t.bestScore,   t.averageRecent, t.linesCleared,
                              t.longestChain, t.tilesPlaced, t.dailyStreak,   t.longestStreak};
        for (size_t i = 0; i < _values.size() && i < std::size(values); ++i)
            if (_values[i]) _values[i]->text = std::to_string(values[i]);
        // The theme's colours: its board colour for the card, its tile colour for the figures.
        Color_Handler* themes = Color_Handler::_instance;
        const int n = PrefKeys::GetCurrentTheme();
        // The theme number indexes both colour lists, so it is checked against each; if it fits
        // neither or only one, the panel keeps its present colours.
        if (themes && n >= 0 && static_cast<size_t>(n) < themes->_gridColors.size() &&
            static_cast<size_t>(n) < themes->_tileColors.size()) {
            const Color card = Color::From(themes->_gridColors[static_cast<size_t>(n)]);
            if (_card) _card->color = Color{card.r, card.g, card.b, 1};
            const Color figure = Color::From(themes->_tileColors[static_cast<size_t>(n)]);
            for (Label* v : _values)
                if (v) v->color = figure;
            // The weights add up to 1, so black gives 0 and white 1. A grey card of 0.2 falls
            // below 0.5 and gets the light caption, one of 0.8 the dark.
            const float luminance = 0.2126f * card.r + 0.7152f * card.g + 0.0722f * card.b;
            const Color caption = luminance < 0.5f ? Color{0.92f, 0.93f, 0.96f, 1} : Color{0.13f, 0.13f, 0.16f, 1};
            for (Label* c : _captions)
                if (c) c->color = caption;
            const auto played = LastDays(DailyGame::Today());
            for (size_t i = 0; i < _days.size() && i < played.size(); ++i)
                if (_days[i]) _days[i]->color = played[i] ? figure : Color{caption.r, caption.g, caption.b, 0.18f};
        }
        // Outside the theme check, so the day numbers are filled in even when no theme colours are
        // available.
        const model::Day today = DailyGame::Today();
        for (size_t i = 0; i < _dayLabels.size(); ++i)
            if (_dayLabels[i])
                _dayLabels[i]->text = std::to_string(model::DayOfMonth(today - (kDailyDays - 1) + static_cast<int>(i)));
    }
    // Shown only after the texts and colours are set, so old figures do not appear first.
    _panel->SetActive(show);
}

bool GameStats::PanelShown() const { return _panel && _panel->activeInHierarchy(); }

}  // namespace zumlo
