#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

class GameObject;
class ShapeElement;
class Sprite;

// While a shape is carried: the cells a release would fill and the lines its first clear would take. It asks
// the shape the same question the release asks, and the rules the same question the drop asks.
class DropPreview : public SharedBehaviour<DropPreview> {
public:
    static inline DropPreview* _instance = nullptr;

    // Filled by the scene: one mark per tile of the largest shape, one band per line (rows, then columns).
    std::vector<Sprite*> _cellMarks;
    std::vector<Sprite*> _lineBands;
    float _cellAlpha = 0.35f;
    float _bandAlpha = 0.22f;
    Color _bandColor{1, 1, 1, 1};
    Color _sumColor{1, 1, 1, 1};  // a would-be sum on its indicator

    // What is shown now; empty when nothing is.
    std::vector<std::array<int, 2>> cells;  // (row, column)
    std::vector<int> rows, cols;
    bool carrying = false;

    // Called by the touch input after it has moved the carried shape this frame.
    void Follow(ShapeElement& shape, bool canTakeInput);
    void Hide();

private:
    void Show();
    void RestoreSums();
    std::vector<int> sumRowsShown_, sumColsShown_;
};

}  // namespace zumlo
