// The board save file, both layers: the scrambled text and the JSON document inside. A file the loader takes
// describes a game that fits the board and reads back unchanged once written; the scrambled layer gives back exactly
// what it was given; and the game loaded from it plays on for a few frames (line clears, the score, the end-of-game
// check) with its score in range.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

#include "FuzzSupport.h"
#include "app/GameRunner.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "pieces/TileManager.h"
#include "platform/core/Log.h"
#include "presentation/Load_Manager.h"
#include "presentation/SaveManager.h"

namespace {

// One game for the whole run: building the scene for every input would cost more than the input itself.
// Its saves go to memory-backed storage where there is some.
zumlo::GameRunner& Game() {
    static zumlo::GameRunner* game = [] {
        static std::string folder;
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) {
            folder = "/dev/shm/zumlo-fuzz-save-" + std::to_string(::getpid());
            std::atexit([] {
                std::error_code e;
                std::filesystem::remove_all(folder, e);
            });
        }
        zumlo::RunnerOptions options;
        options.tutorialDone = true;  // a game, not the lesson
        options.consentAnswered = true;
        options.dataDir = folder;  // "" = a temporary folder
        auto* g = new zumlo::GameRunner(options);
        g->Wait(0.2f);
        g->Tap("Play");
        g->Wait(0.5f);
        return g;
    }();
    return *game;
}

// As a resumed game starts: the tray and the board emptied, the saved game put on them, then a few frames.
void PlayLoaded(const zumlo::SavedGame& saved) {
    zumlo::GameRunner& game = Game();
    if (zumlo::TileManager::_instance) zumlo::TileManager::_instance->DeleteAllShapes();
    if (zumlo::GridManager::_instance) zumlo::GridManager::_instance->ResetGrid();
    FUZZ_CHECK(zumlo::Load_Manager::_instance);
    zumlo::Load_Manager::_instance->Apply(saved);
    game.Step(6);
    FUZZ_CHECK(zumlo::GameManager::_instance);
    const int score = zumlo::GameManager::_instance->score;
    FUZZ_CHECK(score >= 0 && score <= zumlo::GameManager::kMaxScore);
}

void CheckGame(const std::string& json) {
    constexpr int n = 6;
    std::string error;
    auto game = zumlo::SavedGame::FromJson(json, n, &error);
    if (!game) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(game->Score >= 0 && game->Score <= zumlo::GameManager::kMaxScore);
    std::set<std::pair<int, int>> cells;
    for (const auto& t : game->Grid) {
        FUZZ_CHECK(t.x >= 0 && t.x < n && t.y >= 0 && t.y < n);
        FUZZ_CHECK(cells.insert({t.x, t.y}).second);
        FUZZ_CHECK(t.number >= 1 && t.number <= 9);
    }
    FUZZ_CHECK(game->ShapeArray.size() <= 3);
    for (const auto& s : game->ShapeArray) {
        FUZZ_CHECK(s.Shape >= 0 && s.Shape <= 9);
        for (int v : s.numbers) FUZZ_CHECK(v >= 1 && v <= 9);
    }
    // A game the loader takes is written back and read again unchanged.
    auto again = zumlo::SavedGame::Parse(game->Format(), n);
    FUZZ_CHECK(again && *again == *game);
    PlayLoaded(*game);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = FuzzText(data, size);
    std::string error;
    auto plain = zumlo::SaveText::Unscramble(text, &error);
    if (plain) {
        CheckGame(*plain);
        auto again = zumlo::SaveText::Unscramble(zumlo::SaveText::Scramble(*plain));
        FUZZ_CHECK(again && *again == *plain);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    CheckGame(text);  // the document on its own reaches deeper than through the scrambled layer
    zumlo::Log::Clear();
    return 0;
}
