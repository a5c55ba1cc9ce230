#pragma once
// The rules as pure functions over the game's value, and a move's whole outcome worked out at once.
#include <optional>
#include <vector>

#include "model/Board.h"

namespace zumlo::model {

int RowSum(const Board& b, int row);
int ColumnSum(const Board& b, int col);
bool RowComplete(const Board& b, int row);
bool ColumnComplete(const Board& b, int col);
// Rows and columns above the line target; all 2 x kBoardSize of them ends the game.
int OverfullLines(const Board& b);

// The cells `kind` covers with its first tile on `anchor`, in tile order.
std::vector<Cell> Footprint(ShapeType kind, Cell anchor);
// Every covered cell is on the board and free.
bool FitsAt(const Board& b, ShapeType kind, Cell anchor);
// The end-of-game scan for one kind: anchors bottom row first, left to right, over the anchors that keep the
// footprint on the board. An unknown kind fits nowhere.
bool FitsAnywhere(const Board& b, ShapeType kind);
bool AnyTrayShapeFits(const Board& b, const std::vector<TrayShape>& tray);
// No tray shape fits, or every line is above the target.
bool Decided(const Board& b, const std::vector<TrayShape>& tray);

// `numbers[i]` onto `cells[i]`; cells off the board are skipped.
Board PlaceTiles(Board b, const std::vector<Cell>& cells, const std::vector<int>& numbers);

// One clear event: a row, a column, or both through the pivot.
struct Clear {
    bool row = false;
    bool col = false;
    Cell pivot;
    int Lines() const { return (row ? 1 : 0) + (col ? 1 : 0); }
    bool operator==(const Clear&) const = default;
};
// The drop's rule: among the placed tiles in tile order, the first with the most complete lines through it.
std::optional<Clear> FirstClear(const Board& b, const std::vector<Cell>& placed);
// The rescan's rule: among occupied cells, lowest row then leftmost column, the first with the most lines.
std::optional<Clear> NextClear(const Board& b);
// The tiles a clear removes, row first then column, the pivot once.
std::vector<Cell> ClearedCells(const Board& b, const Clear& clear);
Board ApplyClear(Board b, const Clear& clear);

struct ClearStep {
    Clear clear;
    int multiplier = 0;
    int points = 0;  // multiplier x kLinePoints per line
    Board after;
};

struct MoveOutcome {
    std::vector<Cell> filled;
    Board placed;  // the board with the new tiles, before any clear
    std::vector<ClearStep> steps;
    Game settled;  // board, tray, score and multiplier once the last clear is done
    bool gameOver = false;
    int TilePoints() const { return static_cast<int>(filled.size()) * kTilePoints; }
    int LinesCleared() const;
};

// A drop of `numbers` onto `cells` (tile order) in `before`, whose tray already lacks the dropped shape (and
// holds the refill when it was the last): the first clear by the drop's rule, the cascade by the rescan's.
MoveOutcome Place(const Game& before, const std::vector<Cell>& cells, const std::vector<int>& numbers);
// Tiles already on `withTiles` at `filled` (tile order), their points already scored: the clears they set off.
MoveOutcome Resolve(const Game& withTiles, const std::vector<Cell>& filled);
// A board that may hold complete lines (a file written during a clear): the rescan's rule from the start,
// the multiplier going on from `before`'s.
MoveOutcome Settle(const Game& before);

}  // namespace zumlo::model
