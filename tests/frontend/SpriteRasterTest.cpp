// Sprites' and icons' pixels skip the distances that a nearby pixel already decides; every pixel must still come
// out as the distance at each one of them gives: rims, corners, thin and turned shapes, shaded faces, every icon
// at small and large sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sdl/IconGlyphs.h"
#include "platform/sdl/SpriteCache.h"

namespace zumlo {
namespace {

using sdl::Ramp;
using sdl::Rgba;
using sdl::SpriteShape;
using Kind = SpriteShape::Kind;

// Every pixel's own distance, its coverage and colour as the sprite cache defines them.
std::vector<Uint32> EveryPixel(const SpriteShape& shape, const Ramp& ramp, float ox, float oy, float angle, int w,
                               int h) {
    const float c = std::cos(angle * 3.14159265358979f / 180.0f), s = std::sin(angle * 3.14159265358979f / 180.0f);
    auto ch = [](float v) { return static_cast<Uint32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::vector<Uint32> out(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const float u = static_cast<float>(i) + 0.5f - ox, v = oy - (static_cast<float>(j) + 0.5f);
            const sdl::Vec2 local{u * c + v * s, -u * s + v * c};
            const float coverage = std::clamp(0.5f - sdl::SpriteDistance(shape, local), 0.0f, 1.0f);
            if (coverage <= 0) continue;
            const Rgba k = ramp.At(angle == 0.0f ? v : local.y);
            out[static_cast<size_t>(j) * w + i] = (static_cast<Uint32>(coverage * 255.0f + 0.5f) << 24) |
                                                  (ch(k.r) << 16) | (ch(k.g) << 8) | ch(k.b);
        }
    return out;
}

struct Case {
    std::string name;
    SpriteShape shape;
    float angle;
    float phaseX, phaseY;
    bool shaded;
};

SpriteShape Rect(float w, float h, float r) { return {Kind::RoundedRect, w, h, r, {}, {}}; }
SpriteShape Oval(float w, float h) { return {Kind::Ellipse, w, h, 0, {}, {}}; }
SpriteShape Bar(sdl::Vec2 a, sdl::Vec2 b, float r) { return {Kind::Capsule, 0, 0, r, a, b}; }

TEST(SpriteRaster, SkippedPixelsComeOutAsTheirOwnDistancesSay) {
    const std::vector<Case> cases = {
        {"wide panel", Rect(947, 571, 56.5f), 0, 0, 0, false},
        {"square corners", Rect(300, 120, 0), 0, 0.25f, 0.75f, false},
        {"all corner", Rect(80, 80, 40), 0, 0.5f, 0.5f, true},
        {"thin strip", Rect(400, 1.5f, 0.5f), 0, 0.25f, 0, false},
        {"shaded tile", Rect(193, 193, 31.5f), 0, 0.75f, 0.25f, true},
        {"turned tile", Rect(193, 193, 31.5f), 5, 0, 0.5f, true},
        {"turned panel", Rect(500, 200, 20), 355.5f, 0.25f, 0.25f, false},
        {"quarter turn", Rect(160, 60, 12), 90, 0, 0, true},
        {"circle", Oval(409, 409), 0, 0.5f, 0.25f, false},
        {"small circle", Oval(3, 3), 0, 0.25f, 0.75f, false},
        {"ellipse", Oval(300, 90), 0, 0, 0, true},
        {"turned ellipse", Oval(120, 40), 33, 0.5f, 0, false},
        {"capsule", Bar({-120, -30}, {120, 30}, 9), 0, 0.25f, 0.5f, false},
        {"turned capsule", Bar({-60, 0}, {60, 0}, 4.5f), 47, 0.75f, 0.75f, true},
    };
    Ramp shaded;
    shaded.Add(-100, {0.2f, 0.3f, 0.5f, 1}).Add(0, {0.9f, 0.4f, 0.1f, 1}).Add(100, {1, 1, 0.8f, 1});
    const Ramp flat(Rgba{0.1f, 0.8f, 0.3f, 1});
    for (const Case& k : cases) {
        const float hw = k.shape.kind == Kind::Capsule
                             ? std::max(std::fabs(k.shape.a.x), std::fabs(k.shape.b.x)) + k.shape.radius
                             : k.shape.width / 2;
        const float hh = k.shape.kind == Kind::Capsule
                             ? std::max(std::fabs(k.shape.a.y), std::fabs(k.shape.b.y)) + k.shape.radius
                             : k.shape.height / 2;
        const int half = static_cast<int>(std::ceil(std::hypot(hw, hh))) + 1;
        const int w = 2 * half + 1, h = 2 * half + 1;
        const float ox = static_cast<float>(half) + k.phaseX, oy = static_cast<float>(half) + k.phaseY;
        const Ramp& ramp = k.shaded ? shaded : flat;
        std::vector<Uint32> got(static_cast<size_t>(w) * h, 0xDEADBEEFu);  // what a new buffer may hold
        sdl::RasterizeSprite(k.shape, ramp, ox, oy, k.angle, w, h, got.data());
        const std::vector<Uint32> want = EveryPixel(k.shape, ramp, ox, oy, k.angle, w, h);
        int wrong = 0, firstX = -1, firstY = -1;
        for (size_t p = 0; p < got.size(); ++p)
            if (got[p] != want[p] && wrong++ == 0) {
                firstX = static_cast<int>(p % w);
                firstY = static_cast<int>(p / w);
            }
        EXPECT_EQ(wrong, 0) << k.name << ": first at (" << firstX << ", " << firstY << ")";
    }
}

TEST(SpriteRaster, EveryIconAtEverySizeComesOutAsItsOwnDistancesSay) {
    const char* names[] = {"Volume", "Mute", "pause", "play",  "home",  "restart", "theme",
                           "settings", "star", "heart", "cup", "close", "vibrate", "hand"};
    for (const char* name : names)
        for (int size : {7, 24, 61, 96, 150, 233}) {
            SDL_Surface* got = sdl::RasterizeIcon(name, size);
            ASSERT_NE(got, nullptr) << name;
            const float upp = 2.0f / static_cast<float>(size);
            int wrong = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const float d = sdl::IconDistance(name, (static_cast<float>(x) + 0.5f) * upp - 1.0f,
                                                      1.0f - (static_cast<float>(y) + 0.5f) * upp) / upp;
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
}  // namespace zumlo
