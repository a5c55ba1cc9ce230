#pragma once
// What the tests of the whole game share: a fresh data folder, a player who answered the consent question
// long ago, the start of the real game, and board cells by (row, column).
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/GameRunner.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "platform/storage/PrefKeys.h"

namespace zumlo::support {

// A new, empty folder under the system's temporary folder, named after `tag`; "" when none can be made.
inline std::string MakeTempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("zumlo-" + tag + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// A runner that skips what every player meets first: the lesson has run and the consent question was answered
// (accepted) in an earlier run. A test that wants either sets it back.
inline RunnerOptions Shortcuts() {
    RunnerOptions options;
    options.tutorialDone = true;
    options.consentAnswered = true;
    return options;
}

// The consent question was answered (accepted) in an earlier run, so no dialog covers the menu. A consent
// value the options already hold wins.
inline RunnerOptions ConsentGiven(RunnerOptions options = Shortcuts()) {
    options.prefs.emplace(PrefKeys::GDPR_Consent.name, PrefKeys::ConsentAccepted);
    return options;
}

// The real game with consent given, after `settle` seconds of game time (the board is built 0.02 s after
// start-up).
inline std::unique_ptr<GameRunner> Boot(RunnerOptions options = Shortcuts(), float settle = 0.1f) {
    auto runner = std::make_unique<GameRunner>(ConsentGiven(std::move(options)));
    runner->Wait(settle);
    return runner;
}

// The board cell in row `row` (0 at the bottom) and column `col` (0 at the left).
inline GridElement* CellAt(int row, int col) { return GridManager::GridArray[row][col]; }

}  // namespace zumlo::support
