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
#include "pieces/InputManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/ShapeType.h"
#include "pieces/TileElement.h"
#include "pieces/TileManager.h"
#include "presentation/AudioClip_Manager.h"
#include "platform/storage/PrefKeys.h"

namespace zumlo::testing {

struct TrayEntry {
    ShapeType type;
    std::vector<int> numbers;
};

// The whole game, started, with a tray the test chooses.
class PiecesGame : public ::testing::Test {
public:
    void SetUp() override { StartGame(); }

    void StartGame(RunnerOptions options = {}) {
        // Consent already answered, so no popup lies over the menu.
        options.prefs.emplace(PrefKeys::GDPR_Consent.name, PrefKeys::ConsentAccepted);
        runner = std::make_unique<GameRunner>(std::move(options));
        runner->Wait(0.2f);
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

    GridElement* Cell(int row, int col) const { return GridManager::GridArray[row][col]; }
    bool Occupied(int row, int col) const { return Cell(row, col)->HasChild(); }
    int ValueAt(int row, int col) const {
        auto* tile = Cell(row, col)->_NumberTile.get();
        return tile ? tile->_numberValue : 0;
    }

    // Picks the shape of `slot` up and steers the finger until its first tile lies over cell (row, col);
    // the finger stays down. Returns the finger position (UI units).
    Vec3 CarryTo(int slot, int row, int col) {
        GameObject* shapeObj = r().TrayShape(slot);
        EXPECT_NE(shapeObj, nullptr);
        if (!shapeObj) return {};
        Ref<TileElement> first = shapeObj->GetComponent<ShapeElement>()->_childs[0];
        Vec3 finger = r().UIPosition(shapeObj);
        r().Press(finger.x, finger.y);
        return SteerTo(first, r().CellUIPosition(row, col), finger);
    }

    Vec3 SteerTo(const Ref<TileElement>& tile, Vec3 target, Vec3 finger) {
        int steady = 0;
        for (int frame = 0; frame < 240 && tile && steady < 6; ++frame) {
            const Vec3 at = r().ctx().uiRoot->transform.InverseTransformPoint(tile->transform().position());
            const float dx = target.x - at.x, dy = target.y - at.y;
            steady = std::sqrt(dx * dx + dy * dy) < 1.0f ? steady + 1 : 0;
            finger.x += dx * 0.35f;
            finger.y += dy * 0.35f;
            r().Move(finger.x, finger.y);
        }
        return finger;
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
