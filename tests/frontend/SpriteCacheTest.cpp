// Sprite textures: a large sprite keeps its alike middle rows as one strip and is drawn exactly as if it were
// kept whole; the textures kept are bounded by what recent frames drew, without dropping a frame's own.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SoftwarePage.h"
#include "platform/sdl/SpriteCache.h"

namespace zumlo {
namespace {

using sdl::SpriteShape;

using Page = SoftwarePage;

SpriteShape Rect(float w, float h, float r) {
    SpriteShape s;
    s.width = w;
    s.height = h;
    s.radius = r;
    return s;
}

TEST(SpriteStrips, ALargeSpriteKeptAsAStripDrawsAsOneKeptWhole) {
    const int kW = 640, kH = 720;
    Page strips(kW, kH), whole(kW, kH);
    ASSERT_TRUE(strips.renderer && whole.renderer);
    sdl::SpriteCache withStrips(strips.renderer), keptWhole(whole.renderer, 4u << 20, static_cast<size_t>(-1));

    SpriteShape capsule;
    capsule.kind = SpriteShape::Kind::Capsule;
    capsule.a = {0, -200};
    capsule.b = {0, 210};
    capsule.radius = 40;
    SpriteShape ellipse = Rect(300, 500, 0);
    ellipse.kind = SpriteShape::Kind::Ellipse;
    sdl::Ramp ramp;
    ramp.Add(-300, {0.1f, 0.3f, 0.1f, 1}).Add(-200, {0.2f, 0.6f, 0.3f, 1}).Add(300, {0.9f, 0.9f, 0.9f, 1});
    struct Case {
        const char* what;
        SpriteShape shape;
        const sdl::Ramp* ramp;
        Uint8 alpha;
        float cx, cy, angle;
    } cases[] = {
        {"panel", Rect(503, 569, 50), nullptr, 255, 320, 360, 0},
        {"panel at a quarter pixel", Rect(500.25f, 600.5f, 48), nullptr, 255, 300.25f, 330.75f, 0},
        {"fading panel", Rect(503, 569, 50), nullptr, 128, 320, 360, 0},
        {"panel partly off the page", Rect(400, 650, 30), nullptr, 255, 100, 600, 0},
        {"square corners", Rect(420, 500, 0), nullptr, 200, 320, 360, 0},
        {"a strip's height and one row", Rect(300, 2 * 32 + 3, 1), nullptr, 255, 320, 360, 0},
        {"upright capsule", capsule, nullptr, 255, 320, 360, 0},
        {"ellipse", ellipse, nullptr, 255, 320, 360, 0},
        {"shaded panel", Rect(503, 569, 50), &ramp, 255, 320, 360, 0},
        {"turned panel", Rect(300, 500, 40), nullptr, 255, 320, 360, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SDL_Color color{250, 247, 240, c.alpha};
        for (Page* page : {&strips, &whole}) page->Clear();
        ASSERT_TRUE(withStrips.Draw(c.shape, c.ramp, color, c.cx, c.cy, c.angle));
        ASSERT_TRUE(keptWhole.Draw(c.shape, c.ramp, color, c.cx, c.cy, c.angle));
        for (Page* page : {&strips, &whole}) SDL_RenderPresent(page->renderer);
        int differing = 0;
        for (int y = 0; y < kH; ++y)
            differing +=
                std::memcmp(static_cast<Uint8*>(strips.surface->pixels) + y * strips.surface->pitch,
                            static_cast<Uint8*>(whole.surface->pixels) + y * whole.surface->pitch, kW * 4) != 0;
        EXPECT_EQ(differing, 0) << "rows differ";
    }

    sdl::SpriteCache fresh(strips.renderer);
    ASSERT_TRUE(fresh.Draw(Rect(503, 569, 50), nullptr, {250, 247, 240, 255}, 320, 360, 0));
    EXPECT_LT(fresh.bytes(), 503u * 569u * 4u / 2u) << "the panel was not kept as a strip";
}

// What a later opaque sprite will cover can be left out: every way a sprite is copied (a flat middle filled, a
// shaded one copied, the rims, a strip's rows and its sides, a translucent sprite whole) leaves the hidden pixels
// as they were and draws the rest as it would have.
TEST(SpriteHidden, LeavesTheHiddenPixelsAsTheyWereAndDrawsTheRest) {
    const int kW = 640, kH = 720;
    Page hidden(kW, kH), whole(kW, kH);
    ASSERT_TRUE(hidden.renderer && whole.renderer);
    sdl::SpriteCache leaving(hidden.renderer), drawing(whole.renderer);
    SpriteShape round = Rect(301, 301, 0);
    round.kind = SpriteShape::Kind::Ellipse;
    sdl::Ramp ramp;
    ramp.Add(-300, {0.1f, 0.3f, 0.1f, 1}).Add(300, {0.9f, 0.9f, 0.9f, 1});
    struct Case {
        const char* what;
        SpriteShape shape;
        const sdl::Ramp* ramp;
        Uint8 alpha;
        SDL_Rect hide;
    } cases[] = {
        {"flat panel (a strip with sides), hidden in its middle",
         Rect(503, 569, 50),
         nullptr,
         255,
         {150, 200, 300, 300}},
        {"flat panel, hidden across its top edge", Rect(503, 569, 50), nullptr, 255, {0, 0, 640, 120}},
        {"shaded panel, hidden at a corner", Rect(303, 269, 30), &ramp, 255, {400, 400, 300, 400}},
        {"translucent shadow under a panel", Rect(503, 569, 50), nullptr, 64, {75, 90, 490, 500}},
        {"round, hidden in its middle", round, nullptr, 255, {250, 300, 100, 90}},
        {"shaded round, hidden off it", round, &ramp, 255, {0, 0, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SDL_Color color{250, 247, 240, c.alpha};
        for (Page* page : {&hidden, &whole}) page->Clear();
        const std::vector<Uint32> before = hidden.Pixels();
        leaving.SetHidden(&c.hide);
        ASSERT_TRUE(leaving.Draw(c.shape, c.ramp, color, 320, 360, 0));
        leaving.SetHidden(nullptr);
        ASSERT_TRUE(drawing.Draw(c.shape, c.ramp, color, 320, 360, 0));
        for (Page* page : {&hidden, &whole}) SDL_RenderPresent(page->renderer);
        const std::vector<Uint32> left = hidden.Pixels(), drawn = whole.Pixels();
        int wrongInside = 0, wrongOutside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = static_cast<size_t>(y) * kW + x;
                const SDL_Point p{x, y};
                if (SDL_PointInRect(&p, &c.hide))
                    wrongInside += left[i] != before[i];
                else
                    wrongOutside += left[i] != drawn[i];
            }
        EXPECT_EQ(wrongInside, 0) << "hidden pixels were drawn";
        EXPECT_EQ(wrongOutside, 0) << "pixels outside the hidden part differ from a whole draw";
    }
}

// The part of a sprite copied without blending is the largest upright rectangle of its fully covered pixels: for
// a round or turned sprite that is far more than the rows through its middle (which were a few rows).
TEST(SpriteOpaque, IsTheLargestUprightRectangleOfFullyCoveredPixels) {
    struct Case {
        const char* what;
        std::vector<sdl::CoveredRun> runs;
        int middle;
        SDL_Rect want;
    } cases[] = {
        {"a square", {{0, 3}, {0, 3}, {0, 3}, {0, 3}}, 1, {0, 0, 4, 4}},
        {"a diamond: the middle row alone is widest but not largest",
         {{3, 3}, {2, 4}, {1, 5}, {0, 6}, {1, 5}, {2, 4}, {3, 3}},
         3,
         {1, 2, 5, 3}},
        {"empty rows above and below", {{1, 0}, {2, 5}, {2, 5}, {1, 0}}, 2, {2, 1, 4, 2}},
        {"nothing covered in the middle row", {{0, 3}, {1, 0}, {0, 3}}, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SDL_Rect r = sdl::LargestCoveredRect(c.runs.data(), static_cast<int>(c.runs.size()), c.middle);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.w, c.want.w);
        EXPECT_EQ(r.h, c.want.h);
    }

    Page page(400, 400);
    ASSERT_TRUE(page.renderer);
    sdl::SpriteCache sprites(page.renderer);
    SpriteShape round = Rect(201, 201, 0);
    round.kind = SpriteShape::Kind::Ellipse;
    const SDL_Rect o = sprites.Opaque(round, nullptr, {250, 247, 240, 255}, 200, 200, 0);
    // The square inside a circle of 201 pixels is 142 on a side.
    EXPECT_GE(o.w * o.h, 135 * 135) << o.w << " x " << o.h;
    const SDL_Rect turned = sprites.Opaque(Rect(160, 160, 20), nullptr, {250, 247, 240, 255}, 200, 200, 5);
    EXPECT_GE(turned.w * turned.h, 130 * 130) << turned.w << " x " << turned.h;
    EXPECT_EQ(sprites.Opaque(round, nullptr, {250, 247, 240, 200}, 200, 200, 0).w, 0) << "a translucent one has none";
}

// A flat sprite made white and tinted as it is copied comes out as one made in its colour, and one texture
// then serves every colour of its outline. (SDL's software blitters round a tinted copy and a plain one
// differently, by a level a layer at most; a GPU does the same sums for both.)
TEST(SpriteTint, TintedFlatSpritesDrawAsOnesMadeInTheirColourFromOneTexture) {
    const int kW = 640, kH = 720;
    Page tintedPage(kW, kH), colouredPage(kW, kH);
    ASSERT_TRUE(tintedPage.renderer && colouredPage.renderer);
    SpriteShape circle = Rect(180, 180, 0);
    circle.kind = SpriteShape::Kind::Ellipse;
    struct Case {
        const char* what;
        SpriteShape shape;
        float cx, cy;
    } cases[] = {
        {"button", circle, 320.25f, 300.5f},
        {"panel kept as a strip, with its sides", Rect(503, 569, 50), 320, 340},
    };
    const SDL_Color colours[] = {{250, 190, 40, 255}, {0, 0, 0, 64}, {37, 41, 58, 230}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sdl::SpriteCache tinted(tintedPage.renderer), coloured(colouredPage.renderer);
        tinted.SetTintFlat(true);
        for (Page* page : {&tintedPage, &colouredPage}) page->Clear();
        float down = 0;  // whole pixels apart, as a shadow sits under its button
        for (const SDL_Color& colour : colours) {
            ASSERT_TRUE(tinted.Draw(c.shape, nullptr, colour, c.cx, c.cy + down, 0));
            ASSERT_TRUE(coloured.Draw(c.shape, nullptr, colour, c.cx, c.cy + down, 0));
            down += 14;
        }
        for (Page* page : {&tintedPage, &colouredPage}) SDL_RenderPresent(page->renderer);
        int worst = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW * 4; ++x) {
                const int a = static_cast<Uint8*>(tintedPage.surface->pixels)[y * tintedPage.surface->pitch + x];
                const int b = static_cast<Uint8*>(colouredPage.surface->pixels)[y * colouredPage.surface->pitch + x];
                worst = std::max(worst, std::abs(a - b));
            }
        EXPECT_LE(worst, 3) << "a channel differs by " << worst << " levels";  // a level a layer at most
        EXPECT_EQ(tinted.made(), 1u);
        EXPECT_EQ(coloured.made(), 3u);
    }
}

TEST(SpriteBound, KeepsAFewFramesOfSpritesAndNeverDropsAFramesOwn) {
    Page page(800, 800);
    ASSERT_TRUE(page.renderer);
    sdl::SpriteCache cache(page.renderer);
    const SDL_Color white{255, 255, 255, 255};

    // A piece that grows a little every frame (a new texture each time), over a board that stays.
    size_t most = 0;
    for (int frame = 0; frame < 400; ++frame) {
        cache.NewFrame();
        ASSERT_TRUE(cache.Draw(Rect(560, 560, 40), nullptr, {240, 240, 240, 255}, 400, 400, 0));
        ASSERT_TRUE(cache.Draw(Rect(60 + frame * 0.25f, 60, 10), nullptr, white, 300, 300, 0));
        most = std::max(most, cache.bytes());
    }
    // A few frames' worth (a frame here is some 300 KB), not the 400 pieces' 6 MB.
    EXPECT_LE(most, size_t{3} << 19);
    EXPECT_EQ(cache.made(), 401u) << "the board was made again";

    // Frames of many large sprites (far past the floor of the bound): made once, drawn from then on.
    cache.NewFrame();
    const size_t before = cache.made();
    for (int frame = 0; frame < 3; ++frame) {
        cache.NewFrame();
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(cache.Draw(Rect(200 + i, 300, 20 + i), nullptr, white, 400, 400, 7));
    }
    EXPECT_EQ(cache.made() - before, 10u);
    EXPECT_GT(cache.bytes(), size_t{1} << 20);
    EXPECT_LE(cache.bytes(), size_t{4} << 20);
}

}  // namespace
}  // namespace zumlo
