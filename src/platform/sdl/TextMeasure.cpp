/*
 * Works out how large a label's text comes out on screen, without drawing it. Both functions take
 * the font from LabelFont at a whole pixel size, measure there, then multiply by the remaining
 * scale. One asks the font for line widths; the other renders the wrapped text and scans the
 * pixels for ink.
 */
#include "platform/sdl/TextMeasure.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/TextCache.h"

namespace zumlo::sdl {

bool MeasureText(const std::string& text, float pixelSize, bool bold, float* width, float* height) {
    *width = *height = 0;
    if (text.empty() || !(pixelSize >= 1.0f)) return true;
    // The font opens at a whole size and the rest becomes a scale: 20.4 gives size 20 and scale
    // 1.02.
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 600);
    TTF_Font* font = LabelFont(bold, size);
    if (!font) return false;
    int w = 0, lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        // No further newline gives npos, which the min turns into the text's end. "a\n" counts two
        // lines, the second empty.
        const size_t end = std::min(text.find('\n', start), text.size());
        int lw = 0, lh = 0;
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &lw, &lh) == 0) w = std::max(w, lw);
        ++lines;
        start = end + 1;
    }
    const int h = lines == 1 ? TTF_FontHeight(font) : TTF_FontLineSkip(font) * lines;
    const float scale = pixelSize / static_cast<float>(size);
    *width = static_cast<float>(w) * scale;
    *height = static_cast<float>(h) * scale;
    return true;
}

bool MeasureWrappedText(const std::string& text, float pixelSize, bool bold, float wrapWidth, WrappedText* out) {
    *out = {};
    if (text.empty() || !(pixelSize >= 1.0f)) return true;
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 600);
    TTF_Font* font = LabelFont(bold, size);
    if (!font) return false;
    const float scale = pixelSize / static_cast<float>(size);
    // Where the lines break, and how wide the font library makes their picture, is its own choice: rendering
    // the text as the front ends do is the one exact measure.
    const int wrapPixels = wrapWidth > 0 ? std::max(1, static_cast<int>(wrapWidth / scale)) : 0;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrapPixels));
    if (!s) return false;
    // An empty range: if no pixel has alpha, right stays below left and the ink fields stay 0.
    int left = s->w, right = -1;
    if (s->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(s)) {
        const Uint32 alpha = s->format->Amask;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if (row[x] & alpha) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        }
    } else {
        left = 0;
        right = s->w - 1;
    }
    out->width = static_cast<float>(s->w) * scale;
    out->height = static_cast<float>(s->h) * scale;
    if (right >= left) {
        out->inkLeft = static_cast<float>(left) * scale;
        // Both end columns are inked, hence the + 1: columns 3 to 10 are 8 wide.
        out->inkWidth = static_cast<float>(right - left + 1) * scale;
    }
    SDL_FreeSurface(s);
    return true;
}

}  // namespace zumlo::sdl
