// One frame of engine and game with a busy scene: a full board whose tiles all animate, a shape carried
// under a moving finger and the score counting up.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchGame.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "game/HUD_Manager.h"
#include "pieces/InputManager.h"
#include "platform/ui/Tween.h"

namespace zumlo::bench {
namespace {

void BM_BusyFrame(benchmark::State& state) {
    BenchGame game;
    GameRunner& r = game.runner();
    game.Load(FullBoard(), {{1, {1, 2}}, {0, {3}}, {0, {4}}}, 120);
    // Every tile on the board pulses.
    for (auto& row : GridManager::GridArray)
        for (GridElement* cell : row)
            if (TileElement* t = cell->_NumberTile.get(); t && t->_TweenScale) {
                t->_TweenScale->style = LoopStyle::PingPong;
                t->_TweenScale->Begin({1, 1, 1}, {1.15f, 1.15f, 1}, 0.4f);
            }
    const Vec3 centre = game.CarryTo(1, 2, 2);
    float angle = 0;
    int frames = 0, carried = 0, countingUp = 0, pulsing = 0;
    for (auto _ : state) {
        ++frames;
        if (!HUD_Manager::_instance->isStartIncrement) HUD_Manager::_instance->UpdateScoreLabel(400, true);
        angle += 0.05f;
        r.Move(centre.x + 40 * std::cos(angle), centre.y + 40 * std::sin(angle));  // one frame
        carried += InputManager::instance->_SelectedObj ? 1 : 0;
        countingUp += HUD_Manager::_instance->isStartIncrement ? 1 : 0;
    }
    for (auto& row : GridManager::GridArray)
        for (GridElement* cell : row)
            if (TileElement* t = cell->_NumberTile.get(); t && t->_TweenScale && t->_TweenScale->enabled()) ++pulsing;
    // Shares of the measured frames in which the scene was as busy as meant.
    state.counters["carried"] = carried / static_cast<double>(frames);
    state.counters["countingUp"] = countingUp / static_cast<double>(frames);
    state.counters["pulsingTiles"] = pulsing;
    state.counters["objects"] = static_cast<double>(r.scene().objects().size());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace zumlo::bench
