/*
 * Gives each number from 1 to 6 its own tile and text colour while the setting is on. MakePalette
 * builds the pairs for one board colour, ColoursFor picks the pair for a theme and number, and
 * Apply puts it on a tile. Toggling stores the setting and then sets the current theme again so
 * that tiles are recoloured.
 */
#include "presentation/NumberColours.h"

#include <algorithm>
#include <cmath>

#include "pieces/TileElement.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Widget.h"
#include "presentation/Color_Handler.h"

namespace zumlo {

namespace {

// Turns an sRGB byte into linear light, since luminance must be summed from linear values. The
// straight segment covers 0 to 10, as 10 / 255 is about 0.0392; from 11 on the power curve
// applies.
double Channel(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Color32 c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }

Color32 Scaled(Color32 c, float f) {
    auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::lround(std::clamp(v * f, 0.0f, 255.0f))); };
    return Color32{s(c.r), s(c.g), s(c.b), 255};
}

}  // namespace

bool NumberColours::Enabled() { return PlayerPrefs::GetInt(kPrefKey, 0) == 1; }

void NumberColours::Toggle() {
    // Stored first, because the label and the recolouring below depend on the new value.
    PlayerPrefs::SetInt(kPrefKey, Enabled() ? 0 : 1);
    RefreshLabel();
    // Every tile on the board, in the tray and in the templates takes its colours again.
    if (Color_Handler::_instance) Color_Handler::_instance->SetTheme(PrefKeys::GetCurrentTheme());
}

void NumberColours::RefreshLabel() {
    if (_valueLabel) _valueLabel->text = Enabled() ? "On" : "Off";
}

bool NumberColours::ColoursFor(int theme, int number, Pair& out) const {
    if (!Enabled() || number < 1 || number > 6 || _palettes.empty()) return false;
    // A theme without a palette of its own uses the first one; the check above has already ruled
    // out an empty list.
    const size_t t = theme >= 0 && static_cast<size_t>(theme) < _palettes.size() ? static_cast<size_t>(theme) : 0;
    out = _palettes[t][static_cast<size_t>(number - 1)];
    return true;
}

void NumberColours::Apply(TileElement& tile) {
    Pair p;
    if (!_instance || !_instance->ColoursFor(PrefKeys::GetCurrentTheme(), tile._numberValue, p)) return;
    Sprite* sprite = tile._transformSprite ? tile._transformSprite : tile.gameObject()->GetComponent<Sprite>();
    if (sprite) sprite->color = Color::From(p.tile);
    if (tile._numberLable) tile._numberLable->color = Color::From(p.text);
}

// The WCAG contrast ratio, from 1 for equal luminance to 21 for black on white. The swap makes the
// order of the arguments irrelevant.
double NumberColours::Contrast(Color32 a, Color32 b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

NumberColours::Palette NumberColours::MakePalette(Color32 boardColour) {
    // Okabe and Ito's hues: sky blue, orange, bluish green, yellow, blue, reddish purple.
    static const Color32 base[6] = {{86, 180, 233, 255}, {230, 159, 0, 255}, {0, 158, 115, 255},
                                    {240, 228, 66, 255}, {0, 114, 178, 255}, {204, 121, 167, 255}};
    // Neither text reaches 4.5 on a tile whose luminance lies between about 0.18 and 0.23: white
    // needs a darker tile, the dark text a lighter one. Darkening therefore always moves towards
    // white text.
    const Color32 dark{27, 30, 40, 255}, light{255, 255, 255, 255};
    const float shade = Luminance(boardColour) > 0.4 ? 0.82f : 1.0f;
    Palette p;
    for (size_t i = 0; i < 6; ++i) {
        Color32 tile = Scaled(base[i], shade);
        // A hue that reads with neither text is darkened a little at a time until white text reads on it.
        for (int step = 0; step < 40 && std::max(Contrast(dark, tile), Contrast(light, tile)) < kMinContrast; ++step)
            tile = Scaled(tile, 0.96f);
        // The text is chosen after all darkening, so it suits the final tile; a tie goes to the
        // dark text.
        p[i] = Pair{tile, Contrast(dark, tile) >= Contrast(light, tile) ? dark : light};
    }
    return p;
}

}  // namespace zumlo
