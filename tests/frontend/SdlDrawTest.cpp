// A screen's opaque backdrop over the whole picture hides what was drawn before it: none of that is made or
// drawn, and the picture is the one the backdrop and what follows it give. A backdrop that lets anything show
// through, or leaves an edge uncovered, hides nothing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "SoftwarePage.h"
#include "platform/sdl/SdlDraw.h"

namespace zumlo {
namespace {

constexpr int kW = 200, kH = 300;

DrawItem Sprite(const std::string& name, float x, float y, float w, float h, Color c) {
    DrawItem item;
    item.spriteName = name;
    item.x = x;
    item.y = y;
    item.width = w;
    item.height = h;
    item.color = c;
    return item;
}

DrawList Frame(std::vector<DrawItem> items) {
    DrawList frame;
    frame.orthographicSize = 5;  // 30 pixels a unit on this page
    frame.items = std::move(items);
    return frame;
}

TEST(SdlDraw, AnOpaqueBackdropOverThePictureHidesWhatCameBeforeIt) {
    const DrawItem under = Sprite("tile", 0.5f, 0, 2, 2, Color{0.9f, 0.2f, 0.2f, 1});
    const DrawItem over = Sprite("round", -0.5f, 1, 1.5f, 1.5f, Color{0.2f, 0.9f, 0.3f, 1});
    struct Case {
        const char* what;
        DrawItem backdrop;
        bool hides;
    };
    const Case cases[] = {
        {"opaque, over the whole picture", Sprite("rect", 0, 0, 20, 20, Color{0.1f, 0.2f, 0.6f, 1}), true},
        {"a little see-through", Sprite("rect", 0, 0, 20, 20, Color{0.1f, 0.2f, 0.6f, 0.9f}), false},
        {"short of the left edge", Sprite("rect", 3.5f, 0, 6.8f, 20, Color{0.1f, 0.2f, 0.6f, 1}), false},
        {"short of the top edge", Sprite("rect", 0, -4, 20, 9.8f, Color{0.1f, 0.2f, 0.6f, 1}), false},
    };
    for (const Case& c : cases) {
        SoftwarePage all(kW, kH), after(kW, kH);
        ASSERT_TRUE(all.renderer && after.renderer);
        SdlDraw drawAll(all.renderer), drawAfter(after.renderer);
        drawAll.Draw(Frame({under, c.backdrop, over}), kW, kH);
        drawAfter.Draw(Frame({c.backdrop, over}), kW, kH);
        const bool same = all.Pixels() == after.Pixels();
        const size_t extra = drawAll.sprites().made() - drawAfter.sprites().made();
        if (c.hides) {
            EXPECT_TRUE(same) << c.what;
            EXPECT_EQ(extra, 0u) << c.what << ": the hidden tile was made";
        } else {
            EXPECT_FALSE(same) << c.what << ": the tile under it should show";
            EXPECT_EQ(extra, 1u) << c.what;
        }
    }
}

// On SDL's software renderer a large sprite leaves out what a later opaque sprite covers (a shadow under its
// button): the picture is the one drawing everything gives. The reference draws the top sprites a shade short of
// opaque, which hides nothing and differs from the true picture by a few levels at most, where a wrongly left-out
// part of a shadow would differ by tens.
TEST(SdlDraw, WhatALaterOpaqueSpriteCoversIsLeftOutWithoutChangingThePicture) {
    auto frame = [](float topAlpha) {
        const Color shadow{0, 0, 0, 0.25f}, face{0.98f, 0.97f, 0.95f, topAlpha}, gold{1.0f, 0.76f, 0.2f, topAlpha};
        return Frame({
            Sprite("rect", 0, 0, 20, 20, Color{0.11f, 0.12f, 0.18f, 1}),
            Sprite("round", -1.2f, -2.4f, 2.9f, 2.9f, shadow),
            Sprite("panel", 0.2f, 2.7f, 5.6f, 2.4f, shadow),
            Sprite("tile", 1.6f, -1.0f, 2.2f, 2.2f, shadow),
            Sprite("round", -1.2f, -2.2f, 2.9f, 2.9f, gold),
            Sprite("panel", 0.2f, 2.9f, 5.6f, 2.4f, face),
            [&] {
                DrawItem tile = Sprite("tile", 1.6f, -0.8f, 2.2f, 2.2f, Color{0.32f, 0.77f, 0.96f, topAlpha});
                tile.angle = 5;
                return tile;
            }(),
        });
    };
    SoftwarePage page(kW, kH), reference(kW, kH);
    ASSERT_TRUE(page.renderer && reference.renderer);
    SdlDraw draw(page.renderer), drawReference(reference.renderer);
    draw.Draw(frame(1.0f), kW, kH);
    drawReference.Draw(frame(0.985f), kW, kH);
    const std::vector<Uint32> a = page.Pixels(), b = reference.Pixels();
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(
                worst, std::abs(static_cast<int>((a[i] >> shift) & 255) - static_cast<int>((b[i] >> shift) & 255)));
    EXPECT_LE(worst, 6);
}

// A page shows its first picture only once it has made its textures a slice at a time: preparing makes them
// all and draws nothing, however short the slices, and the picture drawn after makes none and is the one a
// plain draw gives.
TEST(SdlDraw, PreparingMakesTheTexturesWithoutDrawingThenTheDrawMakesNone) {
    DrawItem label;
    label.kind = DrawItem::Kind::Label;
    label.text = "Play";
    label.fontSize = 0.8f;
    label.bold = true;
    label.color = Color{1, 1, 1, 1};
    const DrawList frame = Frame({Sprite("panel", 0, 0, 5, 6, Color{0.2f, 0.3f, 0.5f, 1}),
                                  Sprite("tile", -1, 1, 1.5f, 1.5f, Color{0.9f, 0.5f, 0.1f, 1}),
                                  Sprite("round", 1, -1, 1, 1, Color{0.3f, 0.8f, 0.4f, 0.7f}), label});
    SoftwarePage plain(kW, kH);
    ASSERT_TRUE(plain.renderer);
    plain.Clear();
    SdlDraw plainDraw(plain.renderer);
    plainDraw.Draw(frame, kW, kH);

    for (const double seconds : {10.0, 0.0}) {
        SoftwarePage page(kW, kH);
        ASSERT_TRUE(page.renderer);
        page.Clear();
        const std::vector<Uint32> before = page.Pixels();
        SdlDraw draw(page.renderer);
        int slices = 1;
        while (!draw.Prepare(frame, kW, kH, seconds)) ASSERT_LT(++slices, 20) << "preparing never ends";
        EXPECT_EQ(slices > 1, seconds == 0.0) << seconds << " s: slices " << slices;
        EXPECT_TRUE(page.Pixels() == before) << seconds << " s: preparing drew";
        const size_t sprites = draw.sprites().made(), labels = draw.text().made();
        EXPECT_EQ(sprites, plainDraw.sprites().made()) << seconds << " s";
        EXPECT_EQ(labels, plainDraw.text().made()) << seconds << " s";
        draw.Draw(frame, kW, kH);
        EXPECT_EQ(draw.sprites().made(), sprites) << seconds << " s: the draw made a sprite again";
        EXPECT_EQ(draw.text().made(), labels) << seconds << " s: the draw made a label again";
        EXPECT_TRUE(page.Pixels() == plain.Pixels()) << seconds << " s: not the picture a plain draw gives";
    }
}

}  // namespace
}  // namespace zumlo
