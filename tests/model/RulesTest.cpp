// The rules on the game's value alone: line sums, the fit scans, the two clear rules, cascades and their
// points, the end of a game, and the deal, each as a table of positions.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "model/Deal.h"
#include "model/Rules.h"

namespace zumlo::model {
namespace {

// (row, column, number) with row 0 at the bottom.
Board Tiles(std::initializer_list<std::array<int, 3>> tiles) {
    // Cells not listed keep 0, which is how a free cell is stored.
    Board b;
    for (auto [r, c, v] : tiles) b.Set({r, c}, v);
    return b;
}
// With value 3 a full line sums to 18 and one with a single gap to 15, so no line is at ten; with
// value 1 a line reaches 6 at most. Either way the filling itself completes nothing.
Board AllBut(std::initializer_list<Cell> freeCells, int value) {
    Board b;
    for (int r = 0; r < kBoardSize; ++r)
        for (int c = 0; c < kBoardSize; ++c) b.Set({r, c}, value);
    for (Cell c : freeCells) b.Set(c, 0);
    return b;
}

// The position a quit during a clear used to change: the drop's rule clears row 0 through the first tile;
// the rescan's rule would have taken (0, 1), with row 0 and column 1 both at ten.
Game CornerPosition() {
    Game g;
    // Row 0 starts at 4 and column 1 at 6. The corner adds 6 to the row and 4 to the column, which
    // brings both to ten.
    g.board = Tiles({{0, 1, 2}, {0, 2, 2}, {2, 1, 2}, {3, 1, 2}});
    // These are the shapes that remain after the drop; the corner piece itself is not among them.
    g.tray = {{ShapeType::Shape_1_1, {1}}, {ShapeType::Shape_1_1, {1}}};
    return g;
}
// Cells and numbers pair up by index: 6 on (0, 0), 1 on (1, 0) and 4 on (1, 1). The order matters
// beyond that, because the drop's rule settles ties by it.
const std::vector<Cell> kCornerCells = Footprint(ShapeType::Shape_3_3, {0, 0});
const std::vector<int> kCornerNumbers = {6, 1, 4};

TEST(LineRules, ALineClearsAtExactlyTheTarget) {
    struct Case {
        const char* what;
        Board board;
        bool row0;
    };
    // Only the sum counts. Gaps between tiles do not prevent a clear, and a full row does not earn
    // one.
    const std::vector<Case> cases = {
        {"3, 3 and 4 with three free cells", Tiles({{0, 0, 3}, {0, 2, 3}, {0, 5, 4}}), true},
        {"a full row summing to 11", Tiles({{0, 0, 1}, {0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {0, 4, 2}, {0, 5, 2}}), false},
        {"a single 9", Tiles({{0, 3, 9}}), false},
        {"an empty row", Tiles({}), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(RowComplete(k.board, 0), k.row0);
    }
}

TEST(FitScans, EachKindFitsWhereItsFootprintIsFree) {
    struct Case {
        const char* what;
        Board board;
        std::vector<std::pair<ShapeType, bool>> fits;
    };
    // Most boards leave enough free cells for a kind that must still be refused, so a scan that
    // merely counted free cells would fail. The three-cell corner accepts just one of the four
    // corner kinds listed. The cast value 10 lies past the ten kinds and must fit nowhere, even on
    // an empty board.
    const std::vector<Case> cases = {
        {"one free cell",
         AllBut({{3, 3}}, 1),
         {{ShapeType::Shape_1_1, true}, {ShapeType::Shape_2_1, false}, {ShapeType::Shape_4_1, false}}},
        {"two free cells side by side",
         AllBut({{2, 2}, {2, 3}}, 1),
         {{ShapeType::Shape_2_1, true}, {ShapeType::Shape_2_2, false}, {ShapeType::Shape_3_1, false}}},
        {"(0,1), (1,1) and (1,0) free",
         AllBut({{0, 1}, {1, 1}, {1, 0}}, 1),
         {{ShapeType::Shape_3_4, true},
          {ShapeType::Shape_3_3, false},
          {ShapeType::Shape_3_5, false},
          {ShapeType::Shape_3_6, false}}},
        {"the top-right corner only",
         AllBut({{5, 5}, {5, 4}, {4, 5}, {4, 4}}, 1),
         {{ShapeType::Shape_4_1, true}, {ShapeType::Shape_3_2, false}, {ShapeType::Shape_3_1, false}}},
        {"an empty board",
         Board{},
         {{ShapeType::Shape_3_1, true}, {ShapeType::Shape_3_2, true}, {static_cast<ShapeType>(10), false}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (auto [kind, fits] : k.fits) {
            // Adds the kind's number to the trace, since one board is tried with several kinds.
            SCOPED_TRACE(static_cast<int>(kind));
            EXPECT_EQ(FitsAnywhere(k.board, kind), fits);
        }
    }
}

TEST(FitScans, AFootprintOffTheBoardDoesNotFit) {
    EXPECT_FALSE(FitsAt(Board{}, ShapeType::Shape_3_4, {0, 0})) << "(1, -1) is off the board";
    EXPECT_TRUE(FitsAt(Board{}, ShapeType::Shape_3_4, {0, 1}));
    // The upright pair needs a second cell above its anchor, and row 5 is the top row.
    EXPECT_FALSE(FitsAt(Board{}, ShapeType::Shape_2_2, {5, 0}));
}

TEST(ClearRules, TheDropAndTheRescanChooseTheirPivots) {
    struct Case {
        const char* what;
        Board board;
        std::vector<Cell> placed;
        // A Clear reads as row, column, pivot: whether the pivot's row goes, whether its column
        // goes, and the cell that both are taken through.
        std::optional<Clear> drop;
        std::optional<Clear> rescan;
    };
    // On this board (0, 0) completes only row 0 and (1, 1) only column 1, a tie that the earlier
    // tile wins. The rescan also looks at tiles that were there before, and finds (0, 1), where
    // both lines cross.
    const Board corner = PlaceTiles(CornerPosition().board, kCornerCells, kCornerNumbers);
    const std::vector<Case> cases = {
        {"the earlier tile wins a tie; the rescan takes the lowest, leftmost cell with most lines", corner,
         kCornerCells, Clear{true, false, {0, 0}}, Clear{true, true, {0, 1}}},
        {"a tile completing its row and its column",
         Tiles({{0, 0, 5}, {0, 1, 5}, {1, 0, 5}}),
         {{0, 0}},
         Clear{true, true, {0, 0}},
         Clear{true, true, {0, 0}}},
        {"two tiles, each completing a line: the first in tile order",
         Tiles({{0, 0, 5}, {0, 1, 5}, {3, 4, 4}, {4, 4, 6}}),
         {{3, 4}, {0, 1}},
         Clear{false, true, {3, 4}},
         Clear{true, false, {0, 0}}},
        {"nothing complete", Tiles({{0, 0, 4}, {0, 1, 5}}), {{0, 1}}, std::nullopt, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Only the placed cells are candidates here, and their order counts. In the third case (3,
        // 4) is listed first, so column 4 goes first, although the rescan would begin with row 0
        // lower down.
        EXPECT_EQ(FirstClear(k.board, k.placed), k.drop);
        EXPECT_EQ(NextClear(k.board), k.rescan);
    }
}

TEST(MoveOutcomes, ADropIsWorkedOutToItsSettledBoard) {
    struct Case {
        const char* what;
        Game before;
        std::vector<Cell> cells;
        std::vector<int> numbers;
        // One entry per clear, worth ten times its lines times its multiplier: two lines in the
        // first clear give 20, and one line in the second also gives 20.
        std::vector<int> stepPoints;
        int score;
        Board settled;
    };
    // A Game lists board, tray, score and multiplier in that order. The case without a line starts
    // from multiplier 3 to show that an earlier move's count is dropped: its score goes from 7 to
    // 8 and its multiplier to 0. In the cascade, 1 tile point, 10 and 20 make 31.
    const std::vector<Case> cases = {
        {"the corner position: row 0 only, column 1 left at 8",
         CornerPosition(),
         kCornerCells,
         kCornerNumbers,
         {10},
         13,
         Tiles({{1, 0, 1}, {1, 1, 4}, {2, 1, 2}, {3, 1, 2}})},
        {"no line: tile points only",
         {Tiles({{0, 0, 4}}), {{ShapeType::Shape_1_1, {1}}}, 7, 3},
         {{0, 1}},
         {5},
         {},
         8,
         Tiles({{0, 0, 4}, {0, 1, 5}})},
        {"row and column through one tile: two lines at multiplier 1",
         {Tiles({{0, 0, 5}, {1, 1, 5}}), {{ShapeType::Shape_1_1, {1}}}, 0, 0},
         {{0, 1}},
         {5},
         {20},
         21,
         Board{}},
        // Row 0 clears, and with it the 4 that held column 0 at 14; the rescan then clears column 0 at 10.
        {"a cascade of two",
         {Tiles({{0, 0, 4}, {0, 1, 5}, {1, 0, 5}, {2, 0, 5}}), {{ShapeType::Shape_1_1, {1}}}, 0, 0},
         {{0, 2}},
         {1},
         {10, 20},
         31,
         Board{}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const MoveOutcome out = Place(k.before, k.cells, k.numbers);
        EXPECT_EQ(out.filled, k.cells);
        std::vector<int> points;
        for (size_t i = 0; i < out.steps.size(); ++i) {
            points.push_back(out.steps[i].points);
            // Multipliers count up from 1 within the move, whatever the game held before it.
            EXPECT_EQ(out.steps[i].multiplier, static_cast<int>(i) + 1);
        }
        EXPECT_EQ(points, k.stepPoints);
        EXPECT_EQ(out.settled.score, k.score);
        EXPECT_EQ(out.settled.board, k.settled);
        // Place works on the tray it is given and neither removes the dropped shape nor deals new
        // ones.
        EXPECT_EQ(out.settled.tray, k.before.tray);
        // The settled multiplier is the number of clears in this move, so 0 when nothing cleared.
        EXPECT_EQ(out.settled.multiplier, static_cast<int>(k.stepPoints.size()));
    }
}

TEST(MoveOutcomes, AThreeStepCascadeScoresTenTwentyThirty) {
    // Row 0 (4 + 6) clears, which brings column 0 down to ten; clearing that brings row 2 down to ten.
    Game g;
    // Before the drop column 0 sums to 14 and row 2 to 13. Row 0 takes the 4 at (0, 0) with it,
    // leaving column 0 at ten; that column takes the 3 at (2, 0), leaving row 2 at ten.
    g.board = Tiles({{0, 0, 4}, {1, 0, 3}, {2, 0, 3}, {3, 0, 4}, {2, 1, 3}, {2, 2, 4}, {2, 3, 3}});
    g.tray = {{ShapeType::Shape_1_1, {1}}};
    const MoveOutcome out = Place(g, {{0, 1}}, {6});
    // Stops the test on a wrong count, because the lines below index into the steps.
    ASSERT_EQ(out.steps.size(), 3u);
    EXPECT_EQ(out.steps[0].clear, (Clear{true, false, {0, 1}}));
    // From the second step on, the pivot comes from the rescan. (0, 0) is gone by then, so the
    // lowest tile of column 0 is (1, 0); after that clear the leftmost tile of row 2 is (2, 1).
    EXPECT_EQ(out.steps[1].clear, (Clear{false, true, {1, 0}}));
    EXPECT_EQ(out.steps[2].clear, (Clear{true, false, {2, 1}}));
    EXPECT_EQ(out.settled.score, 1 + 10 + 20 + 30);
    EXPECT_EQ(out.settled.board, Board{});
}

TEST(MoveOutcomes, AFileWrittenDuringAClearSettlesByTheRescansRule) {
    Game g = CornerPosition();
    g.board = PlaceTiles(g.board, kCornerCells, kCornerNumbers);
    // The three tile points are already in the stored score, so Settle may add points for clears
    // only.
    g.score = 3;
    const MoveOutcome out = Settle(g);
    ASSERT_EQ(out.steps.size(), 1u);
    EXPECT_EQ(out.steps[0].clear, (Clear{true, true, {0, 1}}));
    EXPECT_EQ(out.steps[0].multiplier, 1);
    // Both lines go in one clear at multiplier 1, which adds 20 to the 3. Played as a drop, the
    // same tiles end at 13, because row 0 goes alone and column 1 falls to 8.
    EXPECT_EQ(out.settled.score, 23);
    EXPECT_EQ(out.settled.board, Tiles({{1, 0, 1}}));
}

TEST(EndOfGame, TheGameEndsWhenNoShapeFitsOrEveryLineIsAboveTheTarget) {
    struct Case {
        const char* what;
        Board board;
        std::vector<TrayShape> tray;
        bool decided;
    };
    // Lines clear at exactly ten and only a clear lowers a sum, so once all of them are above ten
    // no drop can change anything, even if a shape still fits. One line at or below ten keeps the
    // game open, provided a shape fits. An empty tray counts as having no shape that fits, so a
    // new tray must be dealt before asking.
    const std::vector<Case> cases = {
        {"one free cell, a single in the tray", AllBut({{2, 2}}, 1), {{ShapeType::Shape_1_1, {1}}}, false},
        {"one free cell, only pairs and larger",
         AllBut({{2, 2}}, 1),
         {{ShapeType::Shape_2_1, {1, 1}}, {ShapeType::Shape_4_1, {1, 1, 1, 1}}},
         true},
        {"every line above ten although a single fits", AllBut({{5, 5}}, 3), {{ShapeType::Shape_1_1, {1}}}, true},
        {"some lines above ten and a shape fits", Tiles({{0, 0, 9}, {0, 1, 9}}), {{ShapeType::Shape_1_1, {1}}}, false},
        {"an empty tray", Board{}, {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(Decided(k.board, k.tray), k.decided);
    }
    // A drop that leaves nothing playable is decided in its outcome.
    Game g{AllBut({{0, 0}, {5, 5}}, 3), {{ShapeType::Shape_2_1, {1, 1}}}, 0, 0};
    // Afterwards (5, 5) is the one free cell, too small for the pair in the tray, and the lowest
    // line sum is 15, so both reasons to end apply.
    EXPECT_TRUE(Place(g, {{0, 0}}, {1}).gameOver);
}

// A fixed sequence of uniform numbers, repeated.
Uniform Sequence(std::vector<float> values) {
    // The position is shared between copies of the returned function, so passing it by value does
    // not restart the sequence. Each call of Sequence starts its own, and the list must not be
    // empty, since its size is the divisor.
    auto i = std::make_shared<size_t>(0);
    return [values, i] { return values[(*i)++ % values.size()]; };
}

TEST(Deal, WeightsFollowTheScore) {
    struct Case {
        int score;
        int level;
    };
    // The scores sit on both sides of each step: 350 and 800 already belong to the higher level.
    for (const Case& k : std::vector<Case>{{0, 0}, {349, 0}, {350, 1}, {799, 1}, {800, 2}, {100000, 2}}) {
        SCOPED_TRACE(k.score);
        EXPECT_EQ(LevelForScore(k.score), k.level);
    }
    EXPECT_FLOAT_EQ(NumberWeights(0)[0], 0.22f);
    EXPECT_FLOAT_EQ(NumberWeights(1)[4], 0.12f);
    EXPECT_FLOAT_EQ(NumberWeights(2)[5], 0.12f);
}

TEST(Deal, ChooseWalksTheWeights) {
    // A draw of exactly 0 must not stop at a leading entry of weight 0, and in the next line a
    // draw of exactly 1 must stay inside the list.
    EXPECT_EQ(Choose({0, 0, 1}, Sequence({0.0f})), 2);
    EXPECT_EQ(Choose({0, 0, 1}, Sequence({1.0f})), 2);
    EXPECT_EQ(Choose({0, 0, 0}, Sequence({0.5f})), 2) << "all weights 0: the last index";
    // Weights need not add up to 1. The total here is 2, so 0.49 stands for 0.98 and stays within
    // the first entry, while 0.5 stands for 1.0 and already belongs to the second.
    EXPECT_EQ(Choose({1, 1}, Sequence({0.49f})), 0);
    EXPECT_EQ(Choose({1, 1}, Sequence({0.5f})), 1);
}

TEST(Deal, ADealHoldsAtMostOneLargeShapeAndNoShapeReachesTheTarget) {
    const std::vector<float> weights(10, 0.1f);
    const Uniform uniform = EngineRandom();
    for (int round = 0; round < 300; ++round) {
        // Scores run from 0 to 1495, so the deals cover all three weight levels.
        const auto tray = Deal(round * 5, weights, uniform);
        ASSERT_EQ(tray.size(), static_cast<size_t>(kTraySlots));
        int large = 0;
        for (const TrayShape& s : tray) {
            large += IsLargeShape(s.kind) ? 1 : 0;
            // A shape with the wrong number of tiles ends the test here, before its numbers are
            // judged.
            ASSERT_EQ(static_cast<int>(s.numbers.size()), ShapeTileCount(s.kind));
            EXPECT_TRUE(ShapeNumbersAllowed(s.kind, s.numbers));
            for (int n : s.numbers) EXPECT_TRUE(n >= 1 && n <= 6);
        }
        EXPECT_LE(large, 1);
    }
}

TEST(Deal, ASecondLargeKindIsDrawnAgain) {
    // Weight only on Shape_3_1 (large) and Shape_1_1: 0.99 picks Shape_3_1 by the cumulative walk.
    std::vector<float> weights(10, 0.0f);
    // The walk reaches 0.5 at index 0 and 1.0 at index 3, so a draw of 0.0 gives Shape_1_1 and
    // 0.99 gives Shape_3_1.
    weights[0] = 0.5f;
    weights[3] = 0.5f;
    // Kind draws: large, large (redrawn), small; number draws in between take 0.0 (number 1).
    const auto tray = Deal(0, weights, Sequence({0.99f, 0.0f, 0.0f, 0.0f, 0.99f, 0.0f, 0.0f, 0.0f}));
    // The first 0.99 and the zeros after it make a Shape_3_1 of ones. The second 0.99 lands on
    // Shape_3_1 again and is refused, and the 0.0 behind it picks Shape_1_1 instead.
    int large = 0;
    for (const TrayShape& s : tray) large += IsLargeShape(s.kind) ? 1 : 0;
    EXPECT_EQ(large, 1);
    // The large shape drawn first keeps its slot; it is the later one that gives way.
    EXPECT_EQ(tray[0].kind, ShapeType::Shape_3_1);
}

}  // namespace
}  // namespace zumlo::model
