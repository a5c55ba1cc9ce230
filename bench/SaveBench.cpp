// Saving and loading a full board: the file written after a move, read back, and a resumed game rebuilt.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "game/GridManager.h"
#include "pieces/TileManager.h"
#include "presentation/GameStats.h"
#include "presentation/Load_Manager.h"

namespace zumlo::bench {
namespace {

const std::vector<Shape> kTray = {{9, {1, 2, 3, 1}}, {5, {2, 1, 4}}, {1, {1, 2}}};

void BM_SaveFullBoard(benchmark::State& state) {
    BenchGame game;
    game.Load(FullBoard(), kTray, 420);
    for (auto _ : state) SaveManager::SaveFile();  // document, scrambling, atomic replace
    state.counters["bytes"] = static_cast<double>(SaveText::Scramble(SaveManager::Capture().ToJson()).size());
}
BENCHMARK(BM_SaveFullBoard)->Unit(benchmark::kMicrosecond);

// The save at the end of a move that placed tiles: the board, then the game's counters that changed with it.
void BM_SaveAfterAMove(benchmark::State& state) {
    BenchGame game;
    game.Load(FullBoard(), kTray, 420);
    for (auto _ : state) {
        GameStats::_instance->TilesPlaced(1);
        SaveManager::SaveFile();
    }
}
BENCHMARK(BM_SaveAfterAMove)->Unit(benchmark::kMicrosecond);

void BM_ReadSavedFullBoard(benchmark::State& state) {
    BenchGame game;
    game.Load(FullBoard(), kTray, 420);
    SaveManager::SaveFile();
    for (auto _ : state) {
        auto saved = SaveManager::ReadSavedGame(6);  // read, unscramble, parse, check
        benchmark::DoNotOptimize(saved);
        if (!saved || saved->Grid.size() != 34) state.SkipWithError("the saved board did not read back");
    }
}
BENCHMARK(BM_ReadSavedFullBoard)->Unit(benchmark::kMicrosecond);

void BM_ResumeFullBoard(benchmark::State& state) {
    BenchGame game;
    game.Load(FullBoard(), kTray, 420);
    GameRunner& r = game.runner();
    for (auto _ : state) {
        state.PauseTiming();
        SaveManager::SaveFile();
        TileManager::_instance->DeleteAllShapes();
        GridManager::_instance->ResetGrid();
        r.Step();  // the old tiles go
        state.ResumeTiming();
        Load_Manager::_instance->LoadGame();  // tiles, tray, score rebuilt from the file
    }
}
BENCHMARK(BM_ResumeFullBoard)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
}  // namespace zumlo::bench
