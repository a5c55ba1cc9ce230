#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace zumlo {

// Where a label's text sits in its box: Left starts at the box's left edge, Right ends at its right edge.
enum class TextAlign { Left, Center, Right };

// What one frame shows, in world units (the camera looks at the origin; y up), back to front.
struct DrawItem {
    enum class Kind { Sprite, Label };
    Kind kind = Kind::Sprite;
    float x = 0, y = 0;           // centre, world units
    float width = 0, height = 0;  // world units, before the turn
    float angle = 0;              // degrees, counter-clockwise
    Color color;                  // final colour, alpha included
    std::string spriteName;       // Sprite: the picture ("tile", "cell", "round", "bar", icon names ...)
    float fillAmount = 1;         // Sprite: 0..1, filled from the left
    std::string text;             // Label
    float fontSize = 0;           // Label: world units
    bool bold = false;
    TextAlign align = TextAlign::Center;  // Label: within `width`
    bool wrap = false;                    // Label: lines broken between words to fit `width`
    int depth = 0;
};

struct DrawList {
    Color clearColor{0.1f, 0.1f, 0.12f, 1};
    float orthographicSize = 1;  // half the visible height, world units
    std::vector<DrawItem> items;
};

}  // namespace zumlo
