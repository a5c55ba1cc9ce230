// The end-of-move fit scans: one per shape kind, each trying exactly the anchors that keep the whole
// footprint on the board.
#include <functional>

#include "BoardFixture.h"

namespace zumlo::gametest {
namespace {

struct Kind {
    const char* name;
    std::vector<std::pair<int, int>> footprint;  // (row, column) offsets from the anchor
    bool (*scan)(GridManager&);
    int value;  // the kind's number in the tray
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> k = {
        {"Shape_1_1", {{0, 0}}, [](GridManager& g) { return g.CanPlace_Shape_1_1(); }, 0},
        {"Shape_2_1", {{0, 0}, {0, 1}}, [](GridManager& g) { return g.CanPlace_Shape_2_1(); }, 1},
        {"Shape_2_2", {{0, 0}, {1, 0}}, [](GridManager& g) { return g.CanPlace_Shape_2_2(); }, 2},
        {"Shape_3_1", {{0, 0}, {0, 1}, {0, 2}}, [](GridManager& g) { return g.CanPlace_Shape_3_1(); }, 3},
        {"Shape_3_2", {{0, 0}, {1, 0}, {2, 0}}, [](GridManager& g) { return g.CanPlace_Shape_3_2(); }, 4},
        {"Shape_3_3", {{0, 0}, {1, 0}, {1, 1}}, [](GridManager& g) { return g.CanPlace_Shape_3_3(); }, 5},
        {"Shape_3_4", {{0, 0}, {1, 0}, {1, -1}}, [](GridManager& g) { return g.CanPlace_Shape_3_4(); }, 6},
        {"Shape_3_5", {{0, 0}, {1, 0}, {0, -1}}, [](GridManager& g) { return g.CanPlace_Shape_3_5(); }, 7},
        {"Shape_3_6", {{0, 0}, {1, 0}, {0, 1}}, [](GridManager& g) { return g.CanPlace_Shape_3_6(); }, 8},
        {"Shape_4_1", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, [](GridManager& g) { return g.CanPlace_Shape_4_1(); }, 9},
    };
    return k;
}

class FitScans : public BoardFixture {};

// For every kind and every anchor, on or off the board: free only the footprint's cells that lie on the
// board. The kind fits exactly when its whole footprint is on the board; no other kind of the same size
// or larger can sneak in anywhere else.
TEST_F(FitScans, EveryOnBoardPositionIsTriedAndNoOther) {
    for (const Kind& kind : Kinds()) {
        for (int r = -2; r < 8; ++r)
            for (int c = -2; c < 8; ++c) {
                std::vector<std::pair<int, int>> freeCells;
                bool whole = true;
                for (auto [dr, dc] : kind.footprint) {
                    const int rr = r + dr, cc = c + dc;
                    if (rr >= 0 && rr < 6 && cc >= 0 && cc < 6)
                        freeCells.push_back({rr, cc});
                    else
                        whole = false;
                }
                if (freeCells.empty()) continue;
                grid->ResetGrid();
                Wait(1.0f / 60);
                FillAllBut(freeCells);
                SCOPED_TRACE(std::string(kind.name) + " anchored at " + std::to_string(r) + "," + std::to_string(c));
                EXPECT_EQ(kind.scan(*grid), whole);
                EXPECT_EQ(grid->CanPlace_ShapeType(kind.value), whole);
            }
    }
}

TEST_F(FitScans, SmallBoardsOfFreeCells) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> freeCells;
        std::vector<const char*> fit;  // every other kind does not fit
    };
    const std::vector<Case> cases = {
        {"one free cell", {{3, 3}}, {"Shape_1_1"}},
        {"two side by side in a row", {{4, 1}, {4, 2}}, {"Shape_1_1", "Shape_2_1"}},
        {"two stacked", {{4, 5}, {5, 5}}, {"Shape_1_1", "Shape_2_2"}},
        {"(0,1), (1,1) and (1,0)", {{0, 1}, {1, 1}, {1, 0}}, {"Shape_1_1", "Shape_2_1", "Shape_2_2", "Shape_3_4"}},
        {"a full board", {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        grid->ResetGrid();
        Wait(1.0f / 60);
        FillAllBut(k.freeCells);
        for (const Kind& kind : Kinds()) {
            bool expected = false;
            for (const char* f : k.fit) expected |= std::string(f) == kind.name;
            EXPECT_EQ(kind.scan(*grid), expected) << kind.name;
        }
    }
}

TEST_F(FitScans, AnEmptyBoardFitsEverythingAndAnUnknownKindNothing) {
    for (const Kind& kind : Kinds()) EXPECT_TRUE(kind.scan(*grid)) << kind.name;
    EXPECT_FALSE(grid->CanPlace_ShapeType(10));
    EXPECT_FALSE(grid->CanPlace_ShapeType(-1));
}

}  // namespace
}  // namespace zumlo::gametest
