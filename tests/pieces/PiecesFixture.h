#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameRunner.h"
#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "model/Shapes.h"
#include "pieces/InputManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileElement.h"
#include "pieces/TileManager.h"
#include "platform/storage/PrefKeys.h"
#include "presentation/AudioClip_Manager.h"
#include "support/GameSupport.h"

namespace zumlo::testing {

struct TrayEntry {
    ShapeType type;
    std::vector<int> numbers;
};

// The whole game, started, with a tray the test chooses.
class PiecesGame : public ::testing::Test {
public:
    void SetUp() override { StartGame(); }

    void StartGame(RunnerOptions options = support::Shortcuts()) {
        runner = support::Boot(std::move(options), 0.2f);
        ASSERT_NE(GameManager::_instance, nullptr);
        ASSERT_NE(TileManager::_instance, nullptr);
        ASSERT_NE(InputManager::instance, nullptr);
        // Through the menu, as a player starts, so that no screen lies over the board.
        if (!runner->Tap("Play")) GameManager::_instance->StartGame();
        ASSERT_TRUE(runner->WaitUntil([&] { return runner->InputAllowed(); }, 2));
    }

    GameRunner& r() { return *runner; }
    TileManager& dealer() { return *TileManager::_instance; }
    InputManager& input() { return *InputManager::instance; }
    int score() const { return GameManager::_instance->score; }

    // Replaces the tray with these shapes in slots 0, 1, 2 and lets them slide home.
    void SetTray(const std::vector<TrayEntry>& shapes) {
        dealer().DeleteAllShapes();
        for (size_t i = 0; i < shapes.size(); ++i)
            dealer().GenerateShape_OnLoad(static_cast<int>(i), static_cast<int>(shapes[i].type), shapes[i].numbers);
        r().Wait(0.5f);
    }

    GridElement* Cell(int row, int col) const { return support::CellAt(row, col); }
    bool Occupied(int row, int col) const { return Cell(row, col)->HasChild(); }
    int ValueAt(int row, int col) const {
        auto* tile = Cell(row, col)->_NumberTile.get();
        return tile ? tile->_numberValue : 0;
    }

    // Picks the shape of `slot` up and steers the finger until its first tile lies over cell (row, col);
    // the finger stays down. Returns the finger position (UI units).
    // These tests look at where a shape lands, so the finger steers closer than a script's does.
    static constexpr Steering kClose{240, 6, 1.0f, false};
    Vec3 CarryTo(int slot, int row, int col) {
        const std::optional<Vec3> finger = r().CarryTo(slot, row, col, kClose);
        EXPECT_TRUE(finger) << "no shape in slot " << slot;
        return finger.value_or(Vec3{});
    }

    // How often a clip has been played so far.
    size_t Played(const AudioClipPtr& clip) const {
        size_t n = 0;
        if (!clip) return 0;
        for (auto& s : runner->backend().playedSounds())
            if (s.clip == clip->name) ++n;
        return n;
    }
    AudioClip_Manager& sounds() { return *AudioClip_Manager::_instance; }

    std::unique_ptr<GameRunner> runner;
};

}  // namespace zumlo::testing
