/*
 * Works out the rules of the game on plain values: line sums, where shapes fit, which tiles a
 * clear takes and how the score grows. Place, Resolve and Settle each end in Cascade, which
 * applies one clear, rescans the new board and repeats until no line is complete. FirstClear picks
 * the opening clear of a drop, NextClear each later one. Boards to be changed are taken by value,
 * so the caller's board stays as it was.
 */
#include "model/Rules.h"

#include <algorithm>

namespace zumlo::model {

int Board::Tiles() const {
    int n = 0;
    for (const auto& row : cells)
        for (int v : row) n += v != 0 ? 1 : 0;
    return n;
}

int RowSum(const Board& b, int row) {
    int total = 0;
    for (int c = 0; c < kBoardSize; ++c) total += b.At({row, c});
    return total;
}

int ColumnSum(const Board& b, int col) {
    int total = 0;
    for (int r = 0; r < kBoardSize; ++r) total += b.At({r, col});
    return total;
}

bool RowComplete(const Board& b, int row) { return RowSum(b, row) == kLineTarget; }
bool ColumnComplete(const Board& b, int col) { return ColumnSum(b, col) == kLineTarget; }

int OverfullLines(const Board& b) {
    int n = 0;
    for (int i = 0; i < kBoardSize; ++i)
        n += (RowSum(b, i) > kLineTarget ? 1 : 0) + (ColumnSum(b, i) > kLineTarget ? 1 : 0);
    return n;
}

std::vector<Cell> Footprint(ShapeType kind, Cell anchor) {
    std::vector<Cell> out;
    for (const ShapeCell& sc : ShapeCells(kind)) out.push_back({anchor.row + sc.row, anchor.col + sc.col});
    return out;
}

bool FitsAt(const Board& b, ShapeType kind, Cell anchor) {
    const std::vector<ShapeCell>& cells = ShapeCells(kind);
    // An unknown kind has no cells; without this test the loop would find nothing wrong and report
    // a fit.
    if (cells.empty()) return false;
    // Tile order, stopping at the first covered cell that is taken or off the board.
    for (const ShapeCell& sc : cells)
        if (!b.Free({anchor.row + sc.row, anchor.col + sc.col})) return false;
    return true;
}

bool FitsAnywhere(const Board& b, ShapeType kind) {
    const std::vector<ShapeCell>& cells = ShapeCells(kind);
    if (cells.empty()) return false;
    // No footprint reaches below its anchor, so only the upper row bound is needed. For Shape_3_4,
    // with cells (0,0), (1,0) and (1,-1), rowHi is 1, colLo -1 and colHi 0: anchors run over rows
    // 0 to kBoardSize - 2 and columns 1 to kBoardSize - 1.
    int rowHi = 0, colLo = 0, colHi = 0;
    for (const ShapeCell& sc : cells) {
        rowHi = std::max(rowHi, sc.row);
        colLo = std::min(colLo, sc.col);
        colHi = std::max(colHi, sc.col);
    }
    for (int r = 0; r <= kBoardSize - 1 - rowHi; ++r)
        for (int c = -colLo; c <= kBoardSize - 1 - colHi; ++c)
            if (FitsAt(b, kind, {r, c})) return true;
    return false;
}

bool AnyTrayShapeFits(const Board& b, const std::vector<TrayShape>& tray) {
    for (const TrayShape& s : tray)
        if (FitsAnywhere(b, s.kind)) return true;
    return false;
}

bool Decided(const Board& b, const std::vector<TrayShape>& tray) {
    // An empty tray fits nowhere and so counts as decided; the refill must be in the tray before
    // this is asked.
    return !AnyTrayShapeFits(b, tray) || OverfullLines(b) == 2 * kBoardSize;
}

Board PlaceTiles(Board b, const std::vector<Cell>& cells, const std::vector<int>& numbers) {
    for (size_t i = 0; i < cells.size() && i < numbers.size(); ++i) b.Set(cells[i], numbers[i]);
    return b;
}

namespace {

// Keeps the first candidate with strictly more complete lines than any before it.
struct Best {
    std::optional<Clear> clear;
    void Offer(const Board& b, Cell at) {
        const Clear c{RowComplete(b, at.row), ColumnComplete(b, at.col), at};
        // No clear yet counts as 0 lines, so a cell without a complete line is not kept, and a tie
        // stays with the earlier cell.
        if (c.Lines() > (clear ? clear->Lines() : 0)) clear = c;
    }
};

}  // namespace

// Returns one event only. If a Shape_2_2 completes two rows and no column, the first tile's row is
// taken here and the other row is left to the rescan, at the next multiplier.
std::optional<Clear> FirstClear(const Board& b, const std::vector<Cell>& placed) {
    Best best;
    for (Cell at : placed)
        if (OnBoard(at)) best.Offer(b, at);
    return best.clear;
}

std::optional<Clear> NextClear(const Board& b) {
    Best best;
    for (int r = 0; r < kBoardSize; ++r)
        for (int c = 0; c < kBoardSize; ++c)
            if (b.At({r, c}) != 0) best.Offer(b, {r, c});
    return best.clear;
}

std::vector<Cell> ClearedCells(const Board& b, const Clear& clear) {
    std::vector<Cell> out;
    // The pivot lies on both lines and would otherwise be listed twice: 4 tiles in the row and 3
    // in the column give 6 cells.
    auto take = [&](Cell c) {
        if (b.At(c) != 0 && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    };
    if (clear.row)
        for (int c = 0; c < kBoardSize; ++c) take({clear.pivot.row, c});
    if (clear.col)
        for (int r = 0; r < kBoardSize; ++r) take({r, clear.pivot.col});
    return out;
}

Board ApplyClear(Board b, const Clear& clear) {
    for (Cell c : ClearedCells(b, clear)) b.Set(c, 0);
    return b;
}

int MoveOutcome::LinesCleared() const {
    int n = 0;
    for (const ClearStep& s : steps) n += s.clear.Lines();
    return n;
}

namespace {

int AddPoints(int score, int points) {
    // Added in long long, as an int sum could overflow before the clamp holds it at kMaxScore.
    const long long sum = static_cast<long long>(score) + points;
    return static_cast<int>(std::clamp<long long>(sum, 0, kMaxScore));
}

// Plays the cascade from `first` on, each later step found by the rescan's rule.
void Cascade(MoveOutcome& out, std::optional<Clear> next) {
    Game& g = out.settled;
    // Ends because each clear removes tiles and none are added. A clear can complete further
    // lines: a column 3 above the target that loses a 3 is now on it.
    while (next) {
        ClearStep step;
        step.clear = *next;
        // Raised before use, so after Resolve's reset the first clear counts once. One line and
        // then two give 1 * kLinePoints and 2 * kLinePoints * 2.
        step.multiplier = ++g.multiplier;
        step.points = step.multiplier * kLinePoints * next->Lines();
        // Each line is scored on its own, as the score display adds them one at a time.
        for (int i = 0; i < next->Lines(); ++i) g.score = AddPoints(g.score, step.multiplier * kLinePoints);
        g.board = ApplyClear(g.board, *next);
        step.after = g.board;
        out.steps.push_back(step);
        next = NextClear(g.board);
    }
    // Judged once, on the board after the last clear, since clears open up room; also reached when
    // nothing cleared.
    out.gameOver = Decided(g.board, g.tray);
}

}  // namespace

MoveOutcome Resolve(const Game& withTiles, const std::vector<Cell>& filled) {
    MoveOutcome out;
    for (Cell c : filled)
        if (OnBoard(c)) out.filled.push_back(c);
    out.placed = withTiles.board;
    out.settled = withTiles;
    out.settled.multiplier = 0;
    Cascade(out, FirstClear(out.placed, out.filled));
    return out;
}

MoveOutcome Place(const Game& before, const std::vector<Cell>& cells, const std::vector<int>& numbers) {
    Game g = before;
    std::vector<Cell> filled;
    for (size_t i = 0; i < cells.size() && i < numbers.size(); ++i)
        if (OnBoard(cells[i])) filled.push_back(cells[i]);
    g.board = PlaceTiles(before.board, cells, numbers);
    for (size_t i = 0; i < filled.size(); ++i) g.score = AddPoints(g.score, kTilePoints);
    return Resolve(g, filled);
}

MoveOutcome Settle(const Game& before) {
    MoveOutcome out;
    out.placed = before.board;
    out.settled = before;
    // The multiplier is not reset here: a 2 carried in from before makes the next clear count 3
    // times.
    Cascade(out, NextClear(before.board));
    return out;
}

}  // namespace zumlo::model
