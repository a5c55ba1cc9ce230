// Many moves of real play, checking after each settled move what must hold between the board, its sums,
// the cell markers and the score.
#include <random>

#include "support/GameSupport.h"
#include "support/SceneFixture.h"
#include "pieces/InputManager.h"
#include "platform/physics/BoxCollider.h"

namespace zumlo::gametest {
namespace {

// Plays up to 80 pseudo-random drops through the running scene and, after each one that settles,
// compares separate records of the same board: the cells, the line sums with their labels, and the
// score. The score and tile count are read before the drop, so the checks afterwards can work from
// differences alone. Rounds that find an empty slot, or end on a card, the menu or with input off,
// are skipped, and two closing counts make sure enough rounds were really checked.
class PlayInvariants : public SceneFixture {
protected:
    bool MenuShown() {
        // The dump is held in a named value so that the screen list outlives the loop over it.
        const nlohmann::json state = r().DumpState();
        for (auto& name : state["screens"])
            if (name == "MainMenu") return true;
        return false;
    }
};

TEST_F(PlayInvariants, AfterEverySettledMoveTheBoardSumsAndMarkersAgree) {
    RunnerOptions o = support::Shortcuts();
    o.seed = 7;
    Boot(o);
    Play();
    // The standard fixes the output of this generator for a given seed, while its distributions
    // may differ between libraries; that is why the draws below use a plain remainder.
    std::mt19937 pick(11);
    int settledMoves = 0, placed = 0;
    for (int move = 0; move < 80; ++move) {
        if (CardShown() || MenuShown()) {
            // With a saved position left behind, Play would resume it, so the file is removed
            // before the next game starts.
            Files::Delete(SaveFilePath());
            if (CardShown()) ASSERT_TRUE(FromTheCardToTheMenu());
            Play();
        }
        const int slot = static_cast<int>(pick() % 3);
        // A slot already played has no shape. The round still counts towards the 80, so fewer
        // moves than that are checked.
        if (!r().TrayShape(slot)) continue;
        const int before = game().score;
        int tilesBefore = 0;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 6; ++col) tilesBefore += Occupied(row, col) ? 1 : 0;
        const int shapeTiles = static_cast<int>(r().TrayShape(slot)->GetComponent<ShapeElement>()->_childs.size());
        // Mostly where the shape fits, now and then anywhere.
        ShapeElement* shape = r().TrayShape(slot)->GetComponent<ShapeElement>();
        std::vector<std::pair<int, int>> fits;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 6; ++col) {
                bool ok = true;
                // Offsets may be negative, as a footprint can reach left of its anchor, so both
                // lower bounds are tested. The bounds come before Occupied, which is therefore not
                // asked about cells off the board.
                for (const ShapeCell& cell : ShapeCells(shape->_shapeType)) {
                    const int rr = row + cell.row, cc = col + cell.col;
                    ok = ok && rr >= 0 && rr < 6 && cc >= 0 && cc < 6 && !Occupied(rr, cc);
                }
                if (ok) fits.push_back({row, col});
            }
        std::pair<int, int> at{static_cast<int>(pick() % 6), static_cast<int>(pick() % 6)};
        // About four picks in five take a fitting cell. The fifth, or a shape that fits nowhere,
        // keeps the arbitrary cell, which exercises drops that are refused.
        if (!fits.empty() && pick() % 5 != 0) at = fits[pick() % fits.size()];
        r().Drag(slot, at.first, at.second);
        r().Wait(0.5f);  // let the count-up and the last tile's exit finish
        // A decided game or a board still clearing has no settled state to compare.
        if (CardShown() || MenuShown() || !InputManager::instance->canTakeInput) continue;
        ++settledMoves;
        SCOPED_TRACE("move " + std::to_string(move));
        int tilesAfter = 0;
        for (int i = 0; i < 6; ++i) {
            EXPECT_NE(grid().RowSum(i), 10) << "a complete row was left standing";
            EXPECT_NE(grid().ColumnSum(i), 10) << "a complete column was left standing";
            EXPECT_EQ(SumManager::_instance->HorizontalList_Right[i]->_numberValue, grid().RowSum(i));
            EXPECT_EQ(SumManager::_instance->VerticleList_Up[i]->_numberValue, grid().ColumnSum(i));
            for (int j = 0; j < 6; ++j) {
                GridElement* cell = Cell(i, j);
                EXPECT_EQ(cell->HasChild(), static_cast<bool>(cell->_NumberTile));
                EXPECT_EQ(cell->_collider->enabled(), !cell->HasChild());
                tilesAfter += cell->HasChild() ? 1 : 0;
            }
        }
        // Points: one per tile placed, and a multiple of ten for whatever was cleared.
        const int gained = game().score - before;
        // Each tile that lands earns a point, so a gain of zero can only mean that the shape went
        // back.
        if (gained == 0) {
            EXPECT_EQ(tilesAfter, tilesBefore) << "a drop that did not land changes nothing";
        } else {
            ++placed;
            EXPECT_GE(gained, shapeTiles);
            // A pair that completes one row at multiplier 1 gains 12: 2 for its tiles and 10 for
            // the row. The remainder of 10 passes here, and the next check wants fewer tiles than
            // the old count plus 2.
            EXPECT_EQ((gained - shapeTiles) % 10, 0);
            EXPECT_EQ(gained > shapeTiles, tilesAfter < tilesBefore + shapeTiles) << "points for clears only";
        }
        EXPECT_EQ(ScoreText(), std::to_string(game().score));
    }
    EXPECT_GT(settledMoves, 20);
    EXPECT_GT(placed, 15);
}

}  // namespace
}  // namespace zumlo::gametest
