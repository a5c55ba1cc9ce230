#pragma once
// A live game on the headless front end, set up the way the benchmarks need it: the real scene and
// components, a board and tray put in place through the save file, and a finger that carries shapes.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameRunner.h"
#include "game/GameManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileElement.h"
#include "presentation/SaveManager.h"

namespace zumlo::bench {

struct Tile {
    int row, col, number;
};
struct Shape {
    int kind;
    std::vector<int> numbers;
};

inline RunnerOptions QuietOptions() {
    RunnerOptions o;
    o.tutorialDone = true;
    o.seed = 7;
    o.prefs = {{"GDPR_Consent", 2}};
    return o;
}

class BenchGame {
public:
    BenchGame() : runner_(QuietOptions()) {
        // No full-screen ads in the middle of a measurement.
        std::ofstream(runner_.dataDir() + "/remote_settings.json") << R"({"IsAds": false, "IsBanner": false})";
        runner_.Step(90);
        runner_.Tap("Play");
        runner_.WaitUntil([&] { return runner_.InputAllowed(); }, 5);
        runner_.Step(60);
    }

    GameRunner& runner() { return runner_; }

    // Puts this board, tray and score in place the way a resumed game is: through the save file.
    void Load(const std::vector<Tile>& tiles, const std::vector<Shape>& tray, int score) {
        SavedGame saved{score, {}, {}};
        for (auto& t : tiles) saved.Grid.push_back({t.row, t.col, t.number});
        for (auto& s : tray) saved.ShapeArray.push_back({s.kind, s.numbers});
        SaveManager::CreateFile(SaveManager::kFolder, SaveManager::kFile, saved.ToJson());
        GameManager::_instance->StartGame();
        runner_.Step(60);  // the restored shapes slide into their slots, the old tiles are gone
    }

    // Presses on tray shape `slot` and steers it until its first tile lies over (row, col); does not let go.
    Vec3 CarryTo(int slot, int row, int col) {
        return runner_.CarryTo(slot, row, col, Steering{180, 4, 2.0f, false}).value_or(Vec3{});
    }

private:
    GameRunner runner_;
};

// 34 tiles, the two top-right cells free; no line makes 10 and not every line is over 10, so the game goes on.
inline std::vector<Tile> FullBoard() {
    std::vector<Tile> tiles;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (!(r == 5 && c >= 4)) tiles.push_back({r, c, (r == c) ? 2 : 1});
    return tiles;
}

}  // namespace zumlo::bench
