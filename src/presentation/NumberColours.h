#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

class Label;
class TileElement;

// The "Number colours" setting: when on, every number 1 to 6 has its own tile colour, from a palette that
// people with the common colour-vision deficiencies can tell apart, made for each theme.
class NumberColours : public SharedBehaviour<NumberColours> {
public:
    static inline NumberColours* _instance = nullptr;
    static inline const std::string kPrefKey = "NumberColours";  // 0 off (the default), 1 on
    static constexpr double kMinContrast = 4.5;                  // a number against its tile

    struct Pair {
        Color32 tile, text;
    };
    using Palette = std::array<Pair, 6>;  // index: number - 1

    std::vector<Palette> _palettes;  // per theme number; filled by the scene
    Label* _valueLabel = nullptr;    // the settings row's "On" / "Off"

    static bool Enabled();
    void Toggle();
    void RefreshLabel();
    // The colours of `number` under `theme`; false when the setting is off or there is no such entry.
    bool ColoursFor(int theme, int number, Pair& out) const;
    // Gives a tile its number's colours when the setting is on; otherwise leaves the theme's.
    static void Apply(TileElement& tile);

    // A palette for a theme whose board has this colour: the base hues, darkened on light boards so the tiles
    // stand out, each with the darker or lighter text that reads better on it.
    static Palette MakePalette(Color32 boardColour);
    static double Contrast(Color32 a, Color32 b);
};

}  // namespace zumlo
