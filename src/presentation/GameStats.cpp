#include "presentation/GameStats.h"

#include <algorithm>
#include <climits>

#include "platform/core/GameObject.h"
#include "platform/services/SecurePrefs.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Widget.h"
#include "presentation/Color_Handler.h"

namespace zumlo {

namespace {

// Totals stop at the largest integer instead of wrapping into negative numbers.
int Add(int a, int b) { return b > 0 && a > INT_MAX - b ? INT_MAX : a + b; }

int NonNegative(const std::string& key) { return std::max(0, SecurePrefs::GetInt(key, 0)); }

std::string RecentKey(int i) { return GameStats::kRecentPrefix + std::to_string(i); }

}  // namespace

void GameStats::StartOfGame() {
    PlayerPrefs::Batch once;
    lines_ = tiles_ = chain_ = 0;
    SaveGame();
    SecurePrefs::SetInt(kGameCounted, 0);
    SecurePrefs::SetInt(kGameCountedLines, 0);
    SecurePrefs::SetInt(kGameCountedTiles, 0);
}

void GameStats::ResumeGame() {
    const GameCounters stored = ReadGame();
    lines_ = stored.linesCleared;
    tiles_ = stored.tilesPlaced;
    chain_ = stored.longestChain;
}

void GameStats::TilesPlaced(int count) { tiles_ = Add(tiles_, std::max(count, 0)); }

void GameStats::LinesCleared(int lines, int chainStep) {
    lines_ = Add(lines_, std::max(lines, 0));
    chain_ = std::max(chain_, chainStep);
}

void GameStats::SaveGame() {
    PlayerPrefs::Batch once;
    SecurePrefs::SetInt(kGameLines, lines_);
    SecurePrefs::SetInt(kGameTiles, tiles_);
    SecurePrefs::SetInt(kGameChain, chain_);
}

void GameStats::GameDecided(int score) {
    PlayerPrefs::Batch once;
    // No save follows the last move of a game: its counters are written here.
    SaveGame();
    const int played = NonNegative(kGamesPlayed);
    // Counted before, and that entry is still the newest: a continued game brings its own entry up to date.
    const bool counted = SecurePrefs::GetInt(kGameCounted, 0) == 1 && played > 0;
    const int countedLines = counted ? std::min(NonNegative(kGameCountedLines), lines_) : 0;
    const int countedTiles = counted ? std::min(NonNegative(kGameCountedTiles), tiles_) : 0;
    SecurePrefs::SetInt(RecentKey((counted ? played - 1 : played) % kRecentGames), std::max(score, 0));
    SecurePrefs::SetInt(kLinesCleared, Add(NonNegative(kLinesCleared), lines_ - countedLines));
    SecurePrefs::SetInt(kTilesPlaced, Add(NonNegative(kTilesPlaced), tiles_ - countedTiles));
    SecurePrefs::SetInt(kLongestChain, std::max(NonNegative(kLongestChain), chain_));
    SecurePrefs::SetInt(kGameCountedLines, lines_);
    SecurePrefs::SetInt(kGameCountedTiles, tiles_);
    if (!counted) {
        SecurePrefs::SetInt(kGamesPlayed, Add(played, 1));
        SecurePrefs::SetInt(kGameCounted, 1);
    }
}

GameStats::GameCounters GameStats::ReadGame() {
    return {NonNegative(kGameLines), NonNegative(kGameTiles), NonNegative(kGameChain)};
}

GameStats::Totals GameStats::Read() {
    Totals t;
    t.gamesPlayed = NonNegative(kGamesPlayed);
    t.bestScore = std::max(0, PrefKeys::GetBestScore());
    t.linesCleared = NonNegative(kLinesCleared);
    t.longestChain = NonNegative(kLongestChain);
    t.tilesPlaced = NonNegative(kTilesPlaced);
    const int recent = std::min(t.gamesPlayed, kRecentGames);
    long long sum = 0;
    for (int i = 0; i < recent; ++i) sum += NonNegative(RecentKey(i));
    t.averageRecent = recent > 0 ? static_cast<int>(sum / recent) : 0;
    return t;
}

void GameStats::ShowPanel(bool show) {
    if (!_panel) return;
    if (show) {
        const Totals t = Read();
        const int values[] = {t.gamesPlayed,  t.bestScore,    t.averageRecent,
                              t.linesCleared, t.longestChain, t.tilesPlaced};
        for (size_t i = 0; i < _values.size() && i < std::size(values); ++i)
            if (_values[i]) _values[i]->text = std::to_string(values[i]);
        // The theme's colours: its board colour for the card, its tile colour for the figures.
        Color_Handler* themes = Color_Handler::_instance;
        const int n = PrefKeys::GetCurrentTheme();
        if (themes && n >= 0 && static_cast<size_t>(n) < themes->_gridColors.size() &&
            static_cast<size_t>(n) < themes->_tileColors.size()) {
            const Color card = Color::From(themes->_gridColors[static_cast<size_t>(n)]);
            if (_card) _card->color = Color{card.r, card.g, card.b, 1};
            const Color figure = Color::From(themes->_tileColors[static_cast<size_t>(n)]);
            for (Label* v : _values)
                if (v) v->color = figure;
            const float luminance = 0.2126f * card.r + 0.7152f * card.g + 0.0722f * card.b;
            const Color caption = luminance < 0.5f ? Color{0.92f, 0.93f, 0.96f, 1} : Color{0.13f, 0.13f, 0.16f, 1};
            for (Label* c : _captions)
                if (c) c->color = caption;
        }
    }
    _panel->SetActive(show);
}

bool GameStats::PanelShown() const { return _panel && _panel->activeInHierarchy(); }

}  // namespace zumlo
