// One whole move through the real components: the drop of a carried shape, its placement and the save of
// its tiles, a cascade of three clears with its rescans, the end-of-game check and the save of the settled
// board. CPU time of the frames in which the
// move resolves; the carrying before and the one-second waits between rescans are not counted.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "game/GridManager.h"
#include "platform/core/Time.h"

namespace zumlo::bench {
namespace {

// Rows 0-2 each lack 3 in column 0 to make 10; the carried column of three 3s completes all three, so the
// drop clears one row and each rescan a second later clears the next, the last rescan finds nothing.
const std::vector<Tile> kCascadeBoard = {
    {0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 2}, {0, 5, 2},  //
    {1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {1, 4, 2}, {1, 5, 2},  //
    {2, 1, 1}, {2, 2, 1}, {2, 3, 1}, {2, 4, 2}, {2, 5, 2},  //
    {3, 1, 1}, {3, 2, 2}, {3, 3, 1}, {3, 4, 1}, {3, 5, 1},  //
    {4, 1, 2}, {4, 2, 1}, {4, 3, 2}, {4, 4, 1}, {4, 5, 2},
};
const std::vector<Shape> kCascadeTray = {{4, {3, 3, 3}}, {0, {1}}, {0, {2}}};  // Shape_3_2 first

void BM_MoveWithThreeStepCascadeAndSave(benchmark::State& state) {
    BenchGame game;
    GameRunner& r = game.runner();
    const float dt = 1.0f / 60;
    int64_t moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Load(kCascadeBoard, kCascadeTray, 100);
        const Vec3 finger = game.CarryTo(0, 0, 0);
        const int scoreBefore = GameManager::_instance->score;
        state.ResumeTiming();

        r.Release(finger.x, finger.y);  // the drop: fit test, placement, the first clear
        for (int rescan = 0; rescan < 3; ++rescan) {
            state.PauseTiming();
            const double due = Time::timeAsDouble + 1.0;
            while (Time::timeAsDouble + dt < due - 1e-6) r.Step();  // the wait before the rescan
            state.ResumeTiming();
            r.Step();  // the frame of the rescan: a clear, or the end-of-game check and the save
        }

        state.PauseTiming();
        r.Step(30);
        // 3 tiles placed + 10 + 20 + 30 for the three lines; anything else is not the move measured.
        if (GameManager::_instance->score - scoreBefore != 63 || !r.InputAllowed()) {
            state.SkipWithError("the move did not resolve as a three-step cascade");
            break;
        }
        ++moves;
        state.ResumeTiming();
    }
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_MoveWithThreeStepCascadeAndSave)->Unit(benchmark::kMicrosecond)->Iterations(40);

// The same frames' cost in a game where nothing resolves, to read the move's own share.
void BM_QuietFrame(benchmark::State& state) {
    BenchGame game;
    game.Load(kCascadeBoard, kCascadeTray, 100);
    GameRunner& r = game.runner();
    for (auto _ : state) r.Step();
}
BENCHMARK(BM_QuietFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace zumlo::bench
