/*
 * Holds the footprint of each shape kind in one table and answers questions about kinds from it.
 * ShapeCells checks the value before it indexes the table and gives an empty list for an unknown
 * one, so ShapeTileCount then returns 0 and ShapeNumbersAllowed true. The table's rows must stay
 * in the order of the enum's values.
 */
#include "model/Shapes.h"

#include <array>
#include <cstddef>

namespace zumlo {

namespace {

const std::array<std::vector<ShapeCell>, kShapeTypeCount>& Footprints() {
    static const std::array<std::vector<ShapeCell>, kShapeTypeCount> table = {{
        {{0, 0}},                          // Shape_1_1
        {{0, 0}, {0, 1}},                  // Shape_2_1
        {{0, 0}, {1, 0}},                  // Shape_2_2
        {{0, 0}, {0, 1}, {0, 2}},          // Shape_3_1
        {{0, 0}, {1, 0}, {2, 0}},          // Shape_3_2
        {{0, 0}, {1, 0}, {1, 1}},          // Shape_3_3: corner top left
        {{0, 0}, {1, 0}, {1, -1}},         // Shape_3_4: corner top right
        {{0, 0}, {1, 0}, {0, -1}},         // Shape_3_5: corner bottom right
        {{0, 0}, {1, 0}, {0, 1}},          // Shape_3_6: corner bottom left
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}},  // Shape_4_1: around the square
    }};
    return table;
}

int At(const std::vector<int>& v, std::size_t i) { return i < v.size() ? v[i] : 0; }

}  // namespace

bool IsValidShapeType(int value) { return value >= 0 && value < kShapeTypeCount; }

const std::vector<ShapeCell>& ShapeCells(ShapeType type) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<ShapeCell> none;
    const int v = static_cast<int>(type);
    return IsValidShapeType(v) ? Footprints()[static_cast<std::size_t>(v)] : none;
}

int ShapeTileCount(ShapeType type) { return static_cast<int>(ShapeCells(type).size()); }

bool IsLargeShape(ShapeType type) {
    return type == ShapeType::Shape_3_1 || type == ShapeType::Shape_3_2 || type == ShapeType::Shape_4_1;
}

// Tests each tile's row and column, but only where another tile shares it. Shape_3_3 with numbers
// 4, 5, 6 passes on its first tile (column 4 + 5 = 9) and fails on its second (row 5 + 6 = 11).
bool ShapeNumbersAllowed(ShapeType type, const std::vector<int>& numbers) {
    const std::vector<ShapeCell>& cells = ShapeCells(type);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        int rowSum = 0, colSum = 0;
        bool rowShared = false, colShared = false;
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (cells[j].row == cells[i].row) {
                rowSum += At(numbers, j);
                rowShared |= j != i;
            }
            if (cells[j].col == cells[i].col) {
                colSum += At(numbers, j);
                colShared |= j != i;
            }
        }
        if ((rowShared && rowSum > 9) || (colShared && colSum > 9)) return false;
    }
    return true;
}

}  // namespace zumlo
