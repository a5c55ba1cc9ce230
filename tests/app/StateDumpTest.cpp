// The state dump's rectangles are where things are drawn.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/GameRunner.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"
#include "scene/SceneParts.h"
#include "support/GameSupport.h"

namespace zumlo {
namespace {

// A rectangle in pixels with its origin at the top left. The all-zero default doubles as the
// answer for "nothing found", which is why callers check w before they compare anything.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the picture differs clearly from black: the text drawn on a black cover.
Box InkOf(const std::string& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return {};
    // With RGBA32 the bytes lie in memory as red, green, blue, alpha on any machine, so p[0] to
    // p[2] below are the colour channels whatever format the PNG had.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return {};
    // The bounds start inside out, with the minimum past the right and bottom edges and the
    // maximum at -1. The first bright pixel sets all four, and x1 still being -1 at the end means
    // there was none.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows are stepped by pitch, not by width * 4, because SDL may pad the end of a row.
            const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (p[0] + p[1] + p[2] < 180) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    SDL_FreeSurface(s);
    // Both bounds are inclusive, hence the + 1: ink in columns 10 to 12 is 3 pixels wide.
    return x1 < 0 ? Box{} : Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Each case draws white text on a black cover, measures the ink in a screenshot and compares it
// with the rectangle the state dump reports for the same label. The dump must enclose the ink, yet
// be no wider than the text or the label's box, so reporting the whole screen would not pass.
TEST(StateDump, ALabelsRectangleHoldsItsDrawnTextAndAWrappedOneStaysInItsBox) {
    struct Case {
        const char* what;
        const char* text;
        bool wrap;
        TextAlign align;
    };
    const char* kLong = "Place the shapes so that every row and column adds up to ten";
    const Case cases[] = {
        {"one line", "Great!", false, TextAlign::Center},
        {"two lines of its own", "Enjoying\nZumlo?", false, TextAlign::Center},
        {"wrapping, short enough for one line", "Great!", true, TextAlign::Right},
        {"wrapped, centred", kLong, true, TextAlign::Center},
        {"wrapped, from the left", kLong, true, TextAlign::Left},
    };
    constexpr float kBoxWidth = 300;  // layout units
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game for every case, so no cover or probe from the case before can be in the
        // picture or in the dump.
        auto r = support::Boot();
        r->Wait(0.5f);
        GameObject* root = r->ctx().uiRoot;
        AddCover(r->scene(), root, "Black", Color{0, 0, 0, 1}, 900);
        GameObject* obj = AddObject(r->scene(), root, "Probe", {-20, 40, -300});
        Label* label = AddLabel(obj, c.text, 30, Color{1, 1, 1, 1}, 901);
        label->width = kBoxWidth;
        label->height = 200;
        label->wrap = c.wrap;
        label->align = c.align;
        r->Step(2);

        // The process id in the name keeps test processes that run side by side from overwriting
        // each other's picture.
        const std::string png =
            (std::filesystem::temp_directory_path() / ("zumlo-dump-" + std::to_string(::getpid()) + ".png")).string();
        ASSERT_TRUE(r->Screenshot(png));
        const Box ink = InkOf(png);
        std::filesystem::remove(png);
        // Checked before the comparisons, since a missing picture or invisible text gives an empty
        // box that says nothing about the dump. The file is already removed by then, so stopping
        // here leaves nothing behind.
        ASSERT_GT(ink.w, 0);

        const nlohmann::json state = r->DumpState();
        // Points into state, so state has to stay alive and unchanged until the rectangle has been
        // copied into dumped.
        const nlohmann::json* entry = nullptr;
        for (const auto& w : state["widgets"])
            if (w["name"] == "Probe") entry = &w;
        ASSERT_NE(entry, nullptr);
        const Box dumped{(*entry)["x"], (*entry)["y"], (*entry)["w"], (*entry)["h"]};
        const std::string shown = "dumped x " + std::to_string(dumped.x) + " y " + std::to_string(dumped.y) + " w " +
                                  std::to_string(dumped.w) + " h " + std::to_string(dumped.h) + ", drawn x " +
                                  std::to_string(ink.x) + " y " + std::to_string(ink.y) + " w " +
                                  std::to_string(ink.w) + " h " + std::to_string(ink.h);
        constexpr int kEdge = 2;  // anti-aliased edges
        // Each side may cut into the ink by at most kEdge. For ink at x 100 with width 50, the
        // dump may start at 102 at the latest and must reach at least 148.
        EXPECT_LE(dumped.x, ink.x + kEdge) << shown;
        EXPECT_LE(dumped.y, ink.y + kEdge) << shown;
        EXPECT_GE(dumped.x + dumped.w, ink.x + ink.w - kEdge) << shown;
        EXPECT_GE(dumped.y + dumped.h, ink.y + ink.h - kEdge) << shown;
        // No wider than the text drawn, give or take a letter's side bearings, or than the label's box.
        const float boxPixels = kBoxWidth * label->transform().lossyScale().x * static_cast<float>(Screen::height) /
                                (2.0f * Camera::main()->orthographicSize);
        EXPECT_LE(dumped.w, ink.w + 12) << shown;
        // The box width is rounded up and given one more pixel, because the dump holds whole
        // pixels and either edge may have been rounded outwards.
        EXPECT_LE(dumped.w, static_cast<int>(std::ceil(boxPixels)) + 1) << shown;
    }
}

}  // namespace
}  // namespace zumlo
