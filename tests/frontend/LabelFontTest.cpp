// The labels' font is one open face per weight, resized as labels ask for sizes: what it renders and measures
// at a size must be what a face opened at that size gives, whatever sizes it served before.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstring>
#include <string>

#include "platform/sdl/TextCache.h"

namespace zumlo {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr Render(TTF_Font* font, const std::string& text, int wrap) {
    const SDL_Color white{255, 255, 255, 255};
    return SurfacePtr(wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap))
                               : TTF_RenderUTF8_Blended(font, text.c_str(), white));
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

TEST(LabelFont, EachSizeRendersAndMeasuresAsAFaceOpenedAtIt) {
    if (sdl::FontPath(true).empty() || sdl::FontPath(false).empty()) GTEST_SKIP() << "no font";
    ASSERT_EQ(TTF_Init(), 0);
    // Sizes up and down, a size met again after others, both weights in turn, a wrapped text.
    struct Case {
        bool bold;
        int size;
        const char* text;
        int wrap;
    } cases[] = {
        {true, 22, "Best 1024", 0},   {true, 69, "+120", 0},       {false, 22, "Sound", 0},
        {true, 37, "Score", 0},       {true, 22, "Best 1024", 0},  {false, 91, "Wy", 0},
        {true, 140, "9", 0},          {false, 17, "Tap to go on", 0}, {true, 28, "A rather long line of words", 120},
        {false, 28, "Two\nlines", 0}, {true, 69, "+120", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.bold ? "b " : "r ") + c.text);
        TTF_Font* shared = sdl::LabelFont(c.bold, c.size);
        ASSERT_NE(shared, nullptr);
        sdl::FontPtr own(TTF_OpenFont(sdl::FontPath(c.bold).c_str(), c.size));
        ASSERT_NE(own, nullptr);
        TTF_SetFontHinting(own.get(), TTF_HINTING_LIGHT);
        for (TTF_Font* f : {shared, own.get()}) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);

        EXPECT_EQ(TTF_FontHeight(shared), TTF_FontHeight(own.get()));
        EXPECT_EQ(TTF_FontLineSkip(shared), TTF_FontLineSkip(own.get()));
        int sw = 0, sh = 0, ow = 0, oh = 0;
        ASSERT_EQ(TTF_SizeUTF8(shared, c.text, &sw, &sh), 0);
        ASSERT_EQ(TTF_SizeUTF8(own.get(), c.text, &ow, &oh), 0);
        EXPECT_EQ(sw, ow);
        EXPECT_EQ(sh, oh);

        SurfacePtr a = Render(shared, c.text, c.wrap), b = Render(own.get(), c.text, c.wrap);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(SamePixels(a.get(), b.get()));
    }
    TTF_Quit();
}

}  // namespace
}  // namespace zumlo
