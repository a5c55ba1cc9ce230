// Sprites are painted rim by rim: the distance to the outline is asked only until a row reaches fully covered
// pixels from each side. The picture must be the one a distance for every pixel gives (a turned, shaded face's
// colour within a level), and every pixel is written. Icons skip the pixels a nearby one's distance decides; they too
// must come out as every pixel's own distance says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/sdl/IconGlyphs.h"
#include "platform/sdl/SpriteCache.h"

namespace zumlo::sdl {
namespace {

// Every pixel on its own, as the painter did before it skipped the covered middles.
std::vector<Uint32> EveryPixel(const SpriteShape& shape, const Ramp& ramp, float ox, float oy, float angle, int w,
                               int h) {
    // The vector starts zeroed, so a pixel skipped below for lack of coverage stands as 0, and the
    // painter has to produce that same 0, colour bits included.
    std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
    const float c = std::cos(angle * 3.14159265358979f / 180.0f), s = std::sin(angle * 3.14159265358979f / 180.0f);
    auto pack = [](const Rgba& k) {
        // Clamps before scaling so that no channel spills into its neighbour, then rounds to the
        // nearest level: 0.25 gives 63.75 + 0.5 and is cut to 64.
        auto ch = [](float v) { return static_cast<Uint32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return (ch(k.r) << 16) | (ch(k.g) << 8) | ch(k.b);
    };
    for (int j = 0; j < h; ++j) {
        // Rows run downwards while v runs upwards from the sprite's centre, and both axes are
        // sampled at pixel centres: with oy = 163, row 0 has v = 162.5.
        const float v = oy - (j + 0.5f);
        for (int i = 0; i < w; ++i) {
            const float u = i + 0.5f - ox;
            // Turns the page offset back by the angle into the shape's own axes. At 90 degrees a
            // pixel 10 above the centre (u = 0, v = 10) becomes (10, 0), so a positive angle turns
            // the shape counter-clockwise.
            const Vec2 local{u * c + v * s, -u * s + v * c};
            // The edge fades over one pixel centred on the outline: a distance of -0.5 or less is
            // fully covered, 0 is half covered (alpha 128 after rounding) and 0.5 or more is
            // empty.
            const float coverage = std::clamp(0.5f - SpriteDistance(shape, local), 0.0f, 1.0f);
            if (coverage <= 0) continue;
            const Uint32 rgb = pack(ramp.At(angle == 0 ? v : local.y));
            pixels[static_cast<size_t>(j) * w + i] = (static_cast<Uint32>(coverage * 255.0f + 0.5f) << 24) | rgb;
        }
    }
    return pixels;
}

// These helpers fill SpriteShape by position: kind, width, height, radius, then the ends a and b.
// Changing the order of its fields would change what they build.
SpriteShape Rect(float w, float h, float r) { return {SpriteShape::Kind::RoundedRect, w, h, r, {}, {}}; }
SpriteShape Oval(float w, float h) { return {SpriteShape::Kind::Ellipse, w, h, 0, {}, {}}; }
SpriteShape Bar(Vec2 a, Vec2 b, float r) { return {SpriteShape::Kind::Capsule, 0, 0, r, a, b}; }

TEST(SpriteRaster, RimByRimPaintsWhatEveryPixelPaints) {
    Ramp shaded;
    shaded.Add(-40, Rgba{0.2f, 0.3f, 0.9f, 1}).Add(0, Rgba{0.9f, 0.8f, 0.1f, 1}).Add(40, Rgba{1, 1, 1, 1});
    const Ramp flat(Rgba{0.5f, 0.25f, 0.75f, 1});
    const SpriteShape shapes[] = {
        Rect(80, 50, 12),
        Rect(81.25f, 33.5f, 0),
        Rect(7, 300, 3.5f),
        Rect(2, 2, 1),
        Rect(0.5f, 20, 0.25f),
        Oval(60, 60),
        Oval(90, 24.75f),
        Oval(3, 40),
        Oval(1.25f, 1.25f),
        Bar({-30, 0}, {30, 0}, 6),
        Bar({-10, -25}, {12, 18.5f}, 2.25f),
        Bar({0, 0}, {0, 0}, 9),
    };
    for (const SpriteShape& shape : shapes)
        for (float angle : {0.0f, 12.5f, 45.0f, 90.0f, 211.3f})
            for (float phase : {0.0f, 0.25f, 0.75f})
                for (const Ramp* ramp : std::initializer_list<const Ramp*>{&flat, &shaded}) {
                    const int w = 321, h = 327;
                    const float ox = 160 + phase, oy = 163 + phase * 0.5f;
                    std::vector<Uint32> fast(static_cast<size_t>(w) * h, 0xDEADBEEFu);  // as a new buffer may be
                    RasterizeSprite(shape, *ramp, ox, oy, angle, w, h, fast.data());
                    const auto slow = EveryPixel(shape, *ramp, ox, oy, angle, w, h);
                    // A turned, shaded face takes its colour from a table by a 32nd of a pixel: within a level of
                    // each channel. Everything else, coverage included, is exact.
                    const int level = angle != 0.0f && ramp == &shaded ? 1 : 0;
                    size_t differ = 0;
                    for (size_t k = 0; k < fast.size(); ++k) {
                        int worst = fast[k] >> 24 != slow[k] >> 24 ? 255 : 0;
                        for (int bit = 0; bit < 24; bit += 8)
                            worst = std::max(worst, std::abs(static_cast<int>((fast[k] >> bit) & 255) -
                                                             static_cast<int>((slow[k] >> bit) & 255)));
                        differ += worst > level;
                    }
                    EXPECT_EQ(differ, 0u)
                        << "kind " << static_cast<int>(shape.kind) << " " << shape.width << "x" << shape.height << " r "
                        << shape.radius << " angle " << angle << " phase " << phase;
                }
}

TEST(SpriteRaster, EveryIconAtEverySizeComesOutAsItsOwnDistancesSay) {
    const char* names[] = {"Volume",   "Mute", "pause", "play", "home",  "restart", "theme",
                           "settings", "star", "heart", "cup",  "close", "vibrate", "hand"};
    for (const char* name : names)
        for (int size : {7, 24, 61, 96, 150, 233}) {
            SDL_Surface* got = RasterizeIcon(name, size);
            ASSERT_NE(got, nullptr) << name;
            const float upp = 2.0f / static_cast<float>(size);
            int wrong = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const float d = IconDistance(name, (static_cast<float>(x) + 0.5f) * upp - 1.0f,
                                                 1.0f - (static_cast<float>(y) + 0.5f) * upp) /
                                    upp;
                    const Uint32 want =
                        (static_cast<Uint32>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f)) << 24) |
                        0x00FFFFFFu;
                    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(got->pixels) +
                                                                      static_cast<size_t>(y) * got->pitch);
                    if (row[x] != want) ++wrong;
                }
            SDL_FreeSurface(got);
            EXPECT_EQ(wrong, 0) << name << " at " << size << " pixels";
        }
}

}  // namespace
}  // namespace zumlo::sdl
