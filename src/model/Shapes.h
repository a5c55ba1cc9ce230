#pragma once
#include <cstdint>
#include <vector>

namespace zumlo {

// The ten kinds of shape. The value is stored in the save file and indexes the dealer's templates.
enum class ShapeType : int32_t {
    Shape_1_1 = 0,
    Shape_2_1 = 1,
    Shape_2_2 = 2,
    Shape_3_1 = 3,
    Shape_3_2 = 4,
    Shape_3_3 = 5,
    Shape_3_4 = 6,
    Shape_3_5 = 7,
    Shape_3_6 = 8,
    Shape_4_1 = 9,
};

constexpr int kShapeTypeCount = 10;

// One cell of a footprint: (row, col) offset from the anchor, rows growing upwards.
struct ShapeCell {
    int row = 0;
    int col = 0;
    constexpr bool operator==(const ShapeCell& o) const { return row == o.row && col == o.col; }
};

// The cells a kind covers, in tile order (the order of a shape's tiles and numbers). Empty for an
// unknown value.
const std::vector<ShapeCell>& ShapeCells(ShapeType type);
int ShapeTileCount(ShapeType type);

// Shape_3_1, Shape_3_2 and Shape_4_1: a deal holds at most one of them.
bool IsLargeShape(ShapeType type);

bool IsValidShapeType(int value);

// Within one shape, tiles sharing a row or a column must add up to at most 9. `numbers` in tile order;
// missing entries count as 0. Any kind without such pairs (or an unknown value) passes.
bool ShapeNumbersAllowed(ShapeType type, const std::vector<int>& numbers);

}  // namespace zumlo
