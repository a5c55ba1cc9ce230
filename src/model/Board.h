#pragma once
// The game as a value: the 6 x 6 numbers, the tray, the score and the multiplier. Nothing here knows of a
// scene; the board's views draw it and the save file stores it.
#include <array>
#include <cstddef>
#include <vector>

#include "model/Shapes.h"

namespace zumlo::model {

inline constexpr int kBoardSize = 6;
// A row or a column whose numbers add up to exactly this clears.
inline constexpr int kLineTarget = 10;
// Points for each tile put on the board; a cleared line scores the multiplier times kLinePoints.
inline constexpr int kTilePoints = 1;
inline constexpr int kLinePoints = 10;
// Scores stop here, far beyond any game, so a damaged save or a long session never overflows.
inline constexpr int kMaxScore = 1'000'000'000;
inline constexpr int kTraySlots = 3;
// Distance between the tray's slot centres, in the tray's units; slot i sits at kSlotSpacing * (i - 1).
inline constexpr float kSlotSpacing = 140.0f;
// The one game in progress lives in <data folder>/kSaveFolder/kSaveFile.
inline constexpr const char* kSaveFolder = "GamePlay";
inline constexpr const char* kSaveFile = "Board.txt";

// (row, column); row 0 at the bottom, column 0 at the left.
struct Cell {
    int row = 0;
    int col = 0;
    constexpr bool operator==(const Cell&) const = default;
};

inline constexpr bool OnBoard(Cell c) { return c.row >= 0 && c.row < kBoardSize && c.col >= 0 && c.col < kBoardSize; }

// A cell's value: the number of the tile lying on it, 0 when it is free.
struct Board {
    std::array<std::array<int, kBoardSize>, kBoardSize> cells{};

    int At(Cell c) const {
        return OnBoard(c) ? cells[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)] : 0;
    }
    bool Free(Cell c) const { return OnBoard(c) && At(c) == 0; }
    void Set(Cell c, int value) {
        if (OnBoard(c)) cells[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)] = value;
    }
    int Tiles() const;
    bool operator==(const Board&) const = default;
};

struct TrayShape {
    ShapeType kind = ShapeType::Shape_1_1;
    std::vector<int> numbers;  // in tile order
    bool operator==(const TrayShape&) const = default;
};

struct Game {
    Board board;
    std::vector<TrayShape> tray;  // at most kTraySlots, in the order dealt
    int score = 0;
    int multiplier = 0;  // clear events since the last placement
    bool operator==(const Game&) const = default;
};

}  // namespace zumlo::model
