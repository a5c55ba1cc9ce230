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
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 600);
    TTF_Font* font = LabelFont(bold, size);
    if (!font) return false;
    int w = 0, lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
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

}  // namespace zumlo::sdl
