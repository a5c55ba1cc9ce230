// The drop preview against what the release then really does, through the whole game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "app/Script.h"
#include "pieces/DropPreview.h"
#include "pieces/InputManager.h"
#include "support/SceneFixture.h"

namespace zumlo::gametest {
namespace {

using Cells = std::set<std::array<int, 2>>;

// Checks that what the preview promises is what the release delivers. A case gives a board, a
// shape and a target, along with the cells and lines expected in the preview. The main test
// carries the shape there, reads the preview from DumpState, lets go and compares board and score
// with the same expectations. The other tests cover the sum indicator that the preview borrows,
// the input lock, and carrying by script.
struct PreviewCase {
    const char* name;
    std::vector<std::vector<int>> board;  // top row first
    Shape shape;
    int row, col;  // where the first tile is carried
    Cells cells;   // previewed; empty = refused
    std::vector<int> rows, cols;
};

class DropPreviewTest : public SceneFixture {};

TEST_F(DropPreviewTest, PreviewEqualsWhatTheReleaseDoes) {
    const std::vector<PreviewCase> cases = {
        {"no line", Tiles({}), {1, {3, 4}}, 3, 1, {{3, 1}, {3, 2}}, {}, {}},
        {"completes a row", Tiles({{2, 4, 1}, {2, 5, 2}}), {1, {3, 4}}, 2, 0, {{2, 0}, {2, 1}}, {2}, {}},
        {"row and column through one tile",
         Tiles({{0, 3, 6}, {4, 0, 2}, {5, 0, 4}}),
         {0, {4}},
         0,
         0,
         {{0, 0}},
         {0},
         {0}},
        {"column of a vertical pair", Tiles({{5, 4, 5}}), {2, {2, 3}}, 3, 4, {{3, 4}, {4, 4}}, {}, {4}},
        {"over a taken cell", Tiles({{3, 3, 1}}), {1, {2, 2}}, 3, 2, {}, {}, {}},
        {"would reach 11", Tiles({{1, 0, 6}}), {1, {2, 3}}, 1, 1, {{1, 1}, {1, 2}}, {}, {}},
        // Row 0 through the first tile and column 1 through the last both reach 10, but the drop clears the first
        // tile's line alone, and without row 0's 2 column 1 ends at 8.
        {"two lines through different tiles",
         Tiles({{0, 1, 2}, {0, 2, 2}, {2, 1, 2}, {3, 1, 2}}),
         {5, {6, 1, 4}},
         0,
         0,
         {{0, 0}, {1, 0}, {1, 1}},
         {0},
         {}},
    };
    Boot();
    Play();
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        Position(c.board, {c.shape}, 0);
        ASSERT_TRUE(r().CarryTo(0, c.row, c.col));
        r().Step(15);  // past the pick-up growth
        const auto state = r().DumpState();
        ASSERT_TRUE(state.contains("preview"));
        Cells shown;
        for (auto& cell : state["preview"]["cells"]) shown.insert({cell[0].get<int>(), cell[1].get<int>()});
        EXPECT_EQ(shown, c.cells);
        EXPECT_EQ(state["preview"]["lines"]["rows"].get<std::vector<int>>(), c.rows);
        EXPECT_EQ(state["preview"]["lines"]["cols"].get<std::vector<int>>(), c.cols);

        const int before = game().score;
        r().Release(r().pointerX(), r().pointerY());
        r().Step();
        EXPECT_FALSE(r().DumpState().contains("preview")) << "gone on release";
        if (c.cells.empty()) {
            EXPECT_NE(r().TrayShape(0), nullptr) << "a refused drop goes back";
            EXPECT_EQ(game().score, before);
            continue;
        }
        auto inLine = [&](int row, int col) {
            return std::count(c.rows.begin(), c.rows.end(), row) + std::count(c.cols.begin(), c.cols.end(), col) > 0;
        };
        // Tiles of a clearing line leave their cells at once; the others stay where they were previewed.
        for (auto [row, col] : c.cells)
            if (!inLine(row, col)) {
                EXPECT_TRUE(Occupied(row, col)) << row << "," << col;
            }
        // Every previewed line clears in this one event; nothing else does.
        const int lines = static_cast<int>(c.rows.size() + c.cols.size());
        EXPECT_EQ(game().score - before, static_cast<int>(c.cells.size()) + 10 * lines);
        r().Wait(1.5f);
        for (int row : c.rows)
            for (int col = 0; col < 6; ++col) EXPECT_FALSE(Occupied(row, col));
        for (int col : c.cols)
            for (int row = 0; row < 6; ++row) EXPECT_FALSE(Occupied(row, col));
    }
}

TEST_F(DropPreviewTest, IndicatorShowsTheWouldBeSumAndGetsItsOwnBack) {
    Boot();
    Play();
    Position(Tiles({{2, 4, 1}, {2, 5, 2}}), {{1, {3, 4}}}, 0);
    SumElement* row2 = SumManager::_instance->HorizontalList_Right[2];
    ASSERT_TRUE(r().CarryTo(0, 2, 0));
    r().Step(15);
    EXPECT_EQ(row2->_numberLable->text, "10");
    EXPECT_EQ(row2->_numberValue, 3) << "the indicator's own value is untouched";
    // Carried away from the board: no preview, the indicator shows its sum again.
    r().Move(r().pointerX(), r().pointerY() - 400);
    r().Step(30);
    EXPECT_EQ(row2->_numberLable->text, "3");
    EXPECT_TRUE(r().DumpState()["preview"]["cells"].empty());
    r().Release(r().pointerX(), r().pointerY());
    r().Step();
    EXPECT_EQ(row2->_numberLable->text, "3");
}

TEST_F(DropPreviewTest, NoPreviewWhileInputIsLocked) {
    Boot();
    Play();
    Position(Tiles({}), {{1, {3, 4}}}, 0);
    InputManager::instance->canTakeInput = false;
    ASSERT_TRUE(r().CarryTo(0, 3, 1));
    r().Step(15);
    EXPECT_TRUE(r().DumpState()["preview"]["cells"].empty());
    r().Release(r().pointerX(), r().pointerY());
}

// The play-script command holds the shape without letting go; a bare release drops it where it is.
TEST_F(DropPreviewTest, CarryCommandHoldsThenABareReleaseDrops) {
    Boot();
    Play();
    Position(Tiles({}), {{1, {3, 4}}, {0, {2}}}, 0);
    std::vector<ScriptCommand> script;
    ASSERT_TRUE(ParseScript("carry 0 4 2\nwait 0.5\n", script, nullptr));
    RunScript(r(), script);
    EXPECT_FALSE(Occupied(4, 2)) << "still carried";
    EXPECT_EQ(r().DumpState()["preview"]["cells"].size(), 2u);
    ASSERT_TRUE(ParseScript("release\nwait 0.2\n", script, nullptr));
    RunScript(r(), script);
    EXPECT_TRUE(Occupied(4, 2));
    EXPECT_TRUE(Occupied(4, 3));
}

}  // namespace
}  // namespace zumlo::gametest
