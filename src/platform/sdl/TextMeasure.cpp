/*
 * Measures a label's text in pixels without rendering it: the widest line gives the width and the
 * line count the height, both taken at a whole font size and scaled to the requested one.
 */
#include "platform/sdl/TextMeasure.h"

#include "platform/sdl/SdlApi.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/sdl/TextCache.h"

namespace zumlo::sdl {

namespace {

// Fonts stay open for the process; measuring happens only when a state dump is asked for.
class Fonts {
public:
    ~Fonts() {
        // Fonts must close before TTF_Quit; left alone, the map would be destroyed only after this
        // body.
        fonts_.clear();
        if (ready_) TTF_Quit();
    }
    TTF_Font* Get(bool bold, int size) {
        if (!ready_) ready_ = TTF_Init() == 0;
        if (!ready_) return nullptr;
        auto key = std::make_pair(bold, size);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second.get();
        // A null font is stored too, so a failed open is not retried for that key.
        return fonts_.emplace(key, OpenLabelFont(bold, size)).first->second.get();
    }

private:
    bool ready_ = false;
    std::map<std::pair<bool, int>, FontPtr> fonts_;
};

Fonts& SharedFonts() {
    static Fonts fonts;
    return fonts;
}

}  // namespace

bool MeasureText(const std::string& text, float pixelSize, bool bold, float* width, float* height) {
    *width = *height = 0;
    // The negated test also catches NaN; the result is then 0 by 0 and counts as success.
    if (text.empty() || !(pixelSize >= 1.0f)) return true;
    // 20.4 gives size 20 and scale 1.02.
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 600);
    TTF_Font* font = SharedFonts().Get(bold, size);
    if (!font) return false;
    int w = 0, lines = 0;
    size_t start = 0;
    // With `<=`, a trailing newline adds an empty line: "a\n" counts as two.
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
