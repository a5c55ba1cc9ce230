// Where a tile may land: the ray at the board and the nearest-cell walk, on a small board of unit cells.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/GridElement.h"
#include "game/GridManager.h"
#include "pieces/TileElement.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace zumlo {
namespace {

// Cells one world unit apart, centre of cell (r, c) at (c, r, 0), colliders exactly filling the pitch so that
// points on a border are hit; the tile floats half a unit in front.
class TileOverBoard : public ::testing::Test {
protected:
    void SetUp() override {
        savedGrid = GridManager::GridArray;
        scene = std::make_unique<Scene>();
        GridManager::GridArray.assign(kSide, std::vector<GridElement*>(kSide, nullptr));
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c) {
                GameObject* cell = scene->CreateObject("Cell");
                cell->tag = "Grid_Element";
                cell->transform.localPosition = {float(c), float(r), 0};
                cell->AddComponent<BoxCollider>()->size = {1, 1, 0.1f};
                auto* e = cell->AddComponent<GridElement>();
                e->row_no = r;
                e->col_no = c;
                GridManager::GridArray[r][c] = e;
            }
        tile = scene->CreateObject("Tile")->AddComponent<TileElement>();
    }
    void TearDown() override {
        scene.reset();
        GridManager::GridArray = savedGrid;
    }

    bool PlaceAt(float x, float y) {
        tile->transform().localPosition = {x, y, -0.5f};
        return tile->canPlace();
    }
    void Occupy(int r, int c) {
        GridElement* cell = GridManager::GridArray[r][c];
        scene->CreateObject("Placed", cell->gameObject());
        cell->gameObject()->GetComponent<BoxCollider>()->setEnabled(false);
    }
    GameObject* CellObj(int r, int c) { return GridManager::GridArray[r][c]->gameObject(); }

    static constexpr int kSide = 7;  // one more than the walk covers
    std::vector<std::vector<GridElement*>> savedGrid;
    std::unique_ptr<Scene> scene;
    TileElement* tile = nullptr;
};

TEST_F(TileOverBoard, NearestCellWinsAndTiesGoToTheLaterCellOfTheWalk) {
    struct Case {
        float x, y;
        int row, col;
    };
    const std::vector<Case> cases = {
        {2.1f, 3.2f, 3, 2},  // plainly over one cell
        {2.5f, 3.0f, 3, 3},  // between two columns: the right one comes later in its row
        {2.0f, 3.5f, 4, 2},  // between two rows: the upper row comes later
        {2.5f, 3.5f, 4, 3},  // four-way corner: the last of the four
        {6.0f, 6.0f, 5, 5},  // over a cell beyond the walk: the nearest cell inside it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        ASSERT_TRUE(PlaceAt(c.x, c.y));
        EXPECT_EQ(tile->lastHitObj(), CellObj(c.row, c.col));
    }
}

TEST_F(TileOverBoard, OccupiedOrForeignTargetsFailAndKeepTheLastChoice) {
    ASSERT_TRUE(PlaceAt(1, 1));
    GameObject* kept = tile->lastHitObj();

    Occupy(2, 2);
    EXPECT_FALSE(PlaceAt(2, 2)) << "the occupied cell's collider is off: the ray finds nothing";

    // A free board collider further along the ray does not help: the nearest cell is still the occupied one.
    GameObject* behind = scene->CreateObject("Behind");
    behind->tag = "Grid_Element";
    behind->transform.localPosition = {2, 2, 0.3f};
    behind->AddComponent<BoxCollider>()->size = {1, 1, 0.1f};
    EXPECT_FALSE(PlaceAt(2, 2));

    // Something else in front of a free cell.
    GameObject* other = scene->CreateObject("Other");
    other->tag = "Untagged";
    other->transform.localPosition = {4, 4, -0.2f};
    other->AddComponent<BoxCollider>()->size = {1, 1, 0.1f};
    EXPECT_FALSE(PlaceAt(4, 4));

    // Beyond the ray's reach of one world unit.
    tile->transform().localPosition = {3, 3, -1.2f};
    EXPECT_FALSE(tile->canPlace());

    // On the border of an occupied cell: the ray hits the free neighbour, the walk keeps the occupied cell.
    Occupy(3, 3);
    EXPECT_FALSE(PlaceAt(2.5f, 3.0f));
    EXPECT_EQ(tile->lastHitObj(), kept) << "a failed test leaves the last chosen cell";
}

}  // namespace
}  // namespace zumlo
