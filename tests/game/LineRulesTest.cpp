// The board's own rules on a bare board: layout, line sums, which line a placement clears, the rescan's
// choice of pivot and the cascade's multiplier.
#include <array>
#include <set>

#include "BoardFixture.h"
#include "platform/ui/Tween.h"

namespace zumlo::gametest {
namespace {

using Cells = std::set<std::pair<int, int>>;

// Drives the grid directly, without score, tray or input. The tests lay tiles with Put or Fill,
// call one of the grid's checks, and compare the occupied cells before and after it. Clearing
// happens in stages, so many of them depend on timing: the line's other tiles go at once, the
// pivot after 0.3 s, and the next scan follows a second after the clear.
class LineRules : public BoardFixture {
protected:
    // A sorted set, so two snapshots compare equal whatever order the cells were cleared in.
    Cells OccupiedCells() const {
        Cells out;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                if (Occupied(r, c)) out.insert({r, c});
        return out;
    }
};

TEST_F(LineRules, CellsSitOnTheLayoutAndKnowTheirIndices) {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            GridElement* cell = Cell(r, c);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->row_no, r);
            EXPECT_EQ(cell->col_no, c);
            EXPECT_EQ(cell->gameObject()->name, std::to_string(r) + " " + std::to_string(c));
            // Columns are 64 apart and centred on x = 0: column 0 is at 64 * -2.5 = -160 and
            // column 5 at 160. Rows are 64 apart as well, with row 2 at y = 20, so row 0 is at
            // -108 and row 5 at 212.
            EXPECT_FLOAT_EQ(cell->transform().localPosition.x, 64.0f * (c - 2.5f));
            EXPECT_FLOAT_EQ(cell->transform().localPosition.y, 64.0f * (r - 2) + 20);
        }
    // Row 0 is the bottom row, column 0 the left one.
    EXPECT_FLOAT_EQ(Cell(0, 0)->transform().localPosition.x, -160);
    EXPECT_FLOAT_EQ(Cell(0, 0)->transform().localPosition.y, -108);
    EXPECT_FLOAT_EQ(Cell(5, 5)->transform().localPosition.x, 160);
    EXPECT_FLOAT_EQ(Cell(5, 5)->transform().localPosition.y, 212);
}

// A cell's collider is on exactly while the cell is free, and it has to change together with the
// tile link. Clearing a cell that is already free must change nothing.
TEST_F(LineRules, PlacingATileMarksTheCellAndClearingFreesItAgain) {
    EXPECT_TRUE(Cell(2, 3)->_collider->enabled());
    Put(2, 3, 4);
    EXPECT_FALSE(Cell(2, 3)->_collider->enabled());
    EXPECT_TRUE(Cell(2, 3)->_NumberTile);

    // A free cell has nothing to clear.
    Cell(1, 1)->DestroyChildTile_byPos({0, 0, 0});
    EXPECT_FALSE(Occupied(1, 1));
    EXPECT_TRUE(Cell(1, 1)->_collider->enabled());

    Cell(2, 3)->DestroyChildTile_byPos({0, 0, 0});
    EXPECT_FALSE(Occupied(2, 3));
    EXPECT_FALSE(Cell(2, 3)->_NumberTile);
    EXPECT_TRUE(Cell(2, 3)->_collider->enabled());
}

TEST_F(LineRules, ResetGridFreesEveryCell) {
    grid->ResetGrid();  // empty board: nothing happens
    FillAllBut({});
    grid->ResetGrid();
    Wait(0.05f);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            EXPECT_FALSE(Occupied(r, c));
            EXPECT_FALSE(Cell(r, c)->_NumberTile);
            EXPECT_TRUE(Cell(r, c)->_collider->enabled());
        }
}

// Tile values for one line of six cells, and whether that line should count as complete.
struct LineCase {
    std::vector<int> values;  // along the line, 0 = free
    bool hit;
};

TEST_F(LineRules, ALineHitsOnlyWhenItsTilesSumToExactlyTen) {
    const std::vector<LineCase> cases = {
        {{3, 3, 4, 0, 0, 0}, true},   // three empty cells do not matter
        {{0, 0, 0, 0, 4, 6}, true},
        {{2, 2, 2, 2, 1, 1}, true},   // a full line of ten
        {{2, 2, 2, 2, 2, 1}, false},  // a full line of eleven
        {{5, 6, 0, 0, 0, 0}, false},
        {{3, 3, 3, 0, 0, 0}, false},
        {{0, 0, 0, 0, 0, 0}, false},
    };
    for (const LineCase& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.values));
        grid->ResetGrid();
        Wait(0.05f);
        // Free cells get no tile at all, so a 0 here is an empty cell and not a tile worth
        // nothing.
        for (int i = 0; i < 6; ++i)
            if (k.values[i]) Put(2, i, k.values[i]);
        EXPECT_EQ(grid->CheckFor_Horizontal(2, 0), k.hit);
        EXPECT_EQ(grid->CheckFor_Horizontal(2, 5), k.hit) << "the column argument plays no part";
        // Row 3 is empty, so a hit here would mean that the check looked at the wrong line.
        EXPECT_FALSE(grid->CheckFor_Horizontal(3, 0));

        // The column test needs a board of its own: the row laid above crosses column 4 at (2, 4)
        // and could already occupy that cell.
        grid->ResetGrid();
        Wait(0.05f);
        for (int i = 0; i < 6; ++i)
            if (k.values[i]) Put(i, 4, k.values[i]);
        EXPECT_EQ(grid->CheckFor_Vertical(0, 4), k.hit);
        EXPECT_EQ(grid->CheckFor_Vertical(5, 4), k.hit) << "the row argument plays no part";
        EXPECT_FALSE(grid->CheckFor_Vertical(0, 3));
    }
}

// One placement, with the board given as it stands after the tiles are down. The order of the
// placed cells matters, since it decides ties.
struct PlacedCase {
    const char* what;
    std::vector<std::vector<int>> board;  // top row first, after the placement
    std::vector<std::array<int, 2>> placed;
    std::pair<int, int> pivot;            // (-1,-1): nothing clears
    Cells clearedAtOnce;                  // cells freed by the clear at once (all but the pivot)
    int scoreLines;                       // lines cleared
};

// The pivot is the placed tile that completes the most lines; among equals, the first in the list
// wins. In the case where the later tile wins, (1, 0) completes only row 1 (4 + 6), while (1, 1)
// completes row 1 and column 1 (1 + 6 + 3). Lines that do not run through the pivot are left for
// the rescan.
TEST_F(LineRules, APlacementClearsThroughItsHeaviestTileEarliestFirst) {
    const std::vector<PlacedCase> cases = {
        {"one tile completes its row",
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
          {3, 3, 4, 0, 0, 0}},
         {{0, 2}},
         {0, 2},
         {{0, 0}, {0, 1}},
         1},
        {"two tiles completing different lines: the earlier one in tile order wins",
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
          {3, 3, 4, 0, 0, 0}},
         {{3, 5}, {0, 2}},
         {3, 5},
         {{4, 5}},
         1},
        {"same tiles the other way round",
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
          {3, 3, 4, 0, 0, 0}},
         {{0, 2}, {3, 5}},
         {0, 2},
         {{0, 0}, {0, 1}},
         1},
        {"a later tile completing both lines beats an earlier one completing one",
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 3, 0, 0, 0, 0}, {4, 6, 0, 0, 0, 0},
          {1, 1, 0, 0, 0, 0}},
         {{1, 0}, {1, 1}},
         {1, 1},
         {{1, 0}, {0, 1}, {2, 1}},
         2},
        {"a tile completing both lines is the pivot of both",
         {{0, 0, 0, 0, 0, 0}, {0, 0, 4, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {5, 0, 2, 0, 3, 0},
          {0, 0, 4, 0, 0, 0}},
         {{1, 2}},
         {1, 2},
         {{1, 0}, {1, 4}, {0, 2}, {4, 2}},
         2},
        {"no complete line: nothing clears",
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
          {3, 3, 3, 0, 0, 0}},
         {{0, 2}},
         {-1, -1},
         {},
         0},
        {"a line above ten is no hit",
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
          {3, 3, 5, 0, 0, 0}},
         {{0, 2}},
         {-1, -1},
         {},
         0},
    };
    for (const PlacedCase& k : cases) {
        SCOPED_TRACE(k.what);
        grid->ResetGrid();
        // Longer than the pivot's 0.3 s and the one-second rescan, so nothing started by the
        // previous case can touch the board laid out next.
        Wait(2.0f);
        Fill(k.board);
        const Cells before = OccupiedCells();
        // A stale value from an earlier chain. A placement has to overwrite it, with 1 when
        // something clears and with 0 when nothing does.
        grid->_multiplier = 7;
        grid->Check_AfterPlaced2(k.placed);
        Cells freed;
        // Cells that held a tile before the check and are free right after it. The pivot is not
        // among them yet.
        for (auto& cell : before)
            if (!Occupied(cell.first, cell.second)) freed.insert(cell);
        EXPECT_EQ(freed, k.clearedAtOnce);
        EXPECT_EQ(grid->_multiplier, k.pivot.first < 0 ? 0 : 1);
        if (k.pivot.first >= 0) {
            EXPECT_TRUE(Occupied(k.pivot.first, k.pivot.second)) << "the pivot stays for 0.3 s";
            // 0.25 s and then 0.35 s after the clear, one on either side of the 0.3 s the pivot
            // stays.
            Wait(0.25f);
            EXPECT_TRUE(Occupied(k.pivot.first, k.pivot.second));
            Wait(0.1f);
            EXPECT_FALSE(Occupied(k.pivot.first, k.pivot.second)) << "and then leaves";
            EXPECT_TRUE(Cell(k.pivot.first, k.pivot.second)->_collider->enabled());
        }
    }
}

TEST_F(LineRules, ClearedTilesFlyToThePivot) {
    GameObject* tileObj = scene().CreateObject("Tile", Cell(0, 0)->gameObject());
    auto* slide = tileObj->AddComponent<TweenPosition>();
    // Off to begin with, so finding it on afterwards shows that the clear started the slide.
    slide->setEnabled(false);
    auto* tile = tileObj->AddComponent<TileElement>();
    tile->_numberValue = 6;
    Cell(0, 0)->SetNumberTile(tile);
    Put(0, 3, 4);
    // 6 + 4 = 10 completes row 0, and the only placed tile, at (0, 3), is the pivot the 6 has to
    // fly to.
    grid->Check_AfterPlaced2({{0, 3}});
    // The slide's target is a local position. The tile must hang under the same parent as the
    // cells for the pivot's local position to mean the same place.
    EXPECT_EQ(tileObj->transform.parent(), Cell(0, 0)->transform().parent())
        << "a flying tile leaves its cell for the board";
    EXPECT_TRUE(slide->enabled());
    EXPECT_FLOAT_EQ(slide->to.x, Cell(0, 3)->transform().localPosition.x);
    EXPECT_FLOAT_EQ(slide->to.y, Cell(0, 3)->transform().localPosition.y);
}

// With no placed tiles to choose from, the scan considers the whole board. The number of complete
// lines through a cell counts first, then the lower row, then the column further left. A single
// scan clears through a single pivot, so in the second case row 0 (4 + 6) is complete as well but
// keeps its tiles.
TEST_F(LineRules, TheRescanClearsThroughTheLowestThenLeftmostCellWithTheMostLines) {
    struct ScanCase {
        const char* what;
        std::vector<std::vector<int>> board;  // top row first
        std::pair<int, int> pivot;
        Cells clearedAtOnce;
    };
    const std::vector<ScanCase> cases = {
        {"two complete rows: the lower one, through its leftmost tile",
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 5, 5, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 4, 0, 6, 0, 0},
          {0, 0, 0, 0, 0, 0}},
         {1, 1},
         {{1, 3}}},
        {"a cell on two complete lines beats a lower cell on one",
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 5, 0, 5}, {0, 0, 0, 0, 0, 0},
          {4, 6, 0, 0, 0, 0}},
         {2, 5},
         {{2, 3}, {4, 5}}},
        {"a tie between two-line cells goes to the lower one",
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 5, 5}, {0, 0, 0, 0, 5, 0}, {0, 0, 0, 0, 0, 0}, {5, 5, 0, 0, 0, 0},
          {0, 5, 0, 0, 0, 0}},
         {1, 1},
         {{1, 0}, {0, 1}}},
    };
    for (const ScanCase& k : cases) {
        SCOPED_TRACE(k.what);
        grid->ResetGrid();
        Wait(2.0f);
        Fill(k.board);
        const Cells before = OccupiedCells();
        // Check_Grid counts up from the value it finds, whereas a placement starts over, so the
        // expected 1 depends on this 0.
        grid->_multiplier = 0;
        grid->Check_Grid();
        Cells freed;
        for (auto& cell : before)
            if (!Occupied(cell.first, cell.second)) freed.insert(cell);
        EXPECT_EQ(freed, k.clearedAtOnce);
        EXPECT_TRUE(Occupied(k.pivot.first, k.pivot.second));
        EXPECT_EQ(grid->_multiplier, 1);
    }
}

TEST_F(LineRules, ACascadeRescansEverySecondWithARisingMultiplier) {
    // Row 0 clears on placement; without its 3, column 0 sums to 10 and clears a second later; without
    // column 0, row 2 sums to 10 and clears one more second later.
    Fill({{0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {5, 4, 0, 6, 0, 0},
          {5, 0, 0, 0, 0, 0},
          {3, 3, 4, 0, 0, 0}});
    // A leftover that the placement must replace by 1; carried over, it would make the chain
    // continue from 5.
    grid->_multiplier = 5;
    grid->Check_AfterPlaced2({{0, 2}});
    EXPECT_EQ(grid->_multiplier, 1);
    // Checks fall at 0.95 s and 1.05 s, then at 2.05 s and 3.05 s, so each of them sits close to a
    // whole second on which a rescan is due.
    Wait(0.95f);
    EXPECT_EQ(grid->_multiplier, 1) << "no rescan before a second has passed";
    EXPECT_TRUE(Occupied(2, 0));
    Wait(0.1f);
    EXPECT_EQ(grid->_multiplier, 2) << "the rescan finds column 0";
    EXPECT_TRUE(Occupied(1, 0)) << "through its lowest tile";
    EXPECT_FALSE(Occupied(2, 0));
    Wait(1.0f);
    EXPECT_EQ(grid->_multiplier, 3) << "then row 2";
    // Row 2 is down to 4 + 6 after losing its 5. The leftmost tile, the 4 at (2, 1), is the pivot,
    // so the 6 at (2, 3) goes first.
    EXPECT_FALSE(Occupied(2, 3));
    Wait(1.0f);
    EXPECT_EQ(grid->_multiplier, 3) << "nothing left: the chain ends";
    EXPECT_EQ(OccupiedCells(), Cells{});
    // The next placement starts counting afresh.
    Fill({{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
          {6, 4, 0, 0, 0, 0}});
    // 6 + 4 clears row 0. The multiplier goes back from 3 to 1 and not on to 4.
    grid->Check_AfterPlaced2({{0, 1}});
    EXPECT_EQ(grid->_multiplier, 1);
}

}  // namespace
}  // namespace zumlo::gametest
