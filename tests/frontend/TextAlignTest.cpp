// Labels placed in their box: left, centred or right, turned with the label.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "TextPageFixture.h"

namespace zumlo {
namespace {

using sdl::TextAlign;

// A software renderer on a black surface, with the ink of what was drawn read back per region.
class TextPage : public TextPageFixture<400, 400> {
protected:
    void Clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    // Lit pixels in the rectangle [x0, x1) x [y0, y1).
    int Ink(int x0, int y0, int x1, int y1) {
        SDL_RenderPresent(renderer);
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kH); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x) {
                const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
                if (((p >> 8) & 0xff) > 100) ++n;
            }
        return n;
    }
    // Leftmost and rightmost lit columns between rows y0 and y1.
    std::pair<int, int> InkSpan(int y0, int y1) {
        int lo = kW, hi = -1;
        for (int x = 0; x < kW; ++x)
            if (Ink(x, y0, x + 1, y1) > 0) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        return {lo, hi};
    }
    void Draw(const std::string& s, TextAlign align, float angle = 0, float box = 300) {
        Clear();
        text->Draw(s, 40, true, {255, 255, 255, 255}, kW / 2.0f, kH / 2.0f, angle, align, box);
    }
};

TEST_F(TextPage, SingleLinesSitAtTheirBoxEdgeOrCentre) {
    // The box runs from x = 50 to 350 around the centre (200, 200).
    struct Case {
        TextAlign align;
        int inkFrom, inkTo;  // where the ink must be
        int noneFrom, noneTo;
    } cases[] = {
        {TextAlign::Left, 50, 100, 250, 400},
        {TextAlign::Center, 180, 220, 0, 120},
        {TextAlign::Right, 300, 350, 0, 150},
    };
    for (const Case& c : cases) {
        Draw("AB", c.align);
        EXPECT_GT(Ink(c.inkFrom, 170, c.inkTo, 230), 50) << static_cast<int>(c.align);
        EXPECT_EQ(Ink(c.noneFrom, 0, c.noneTo, kH), 0) << static_cast<int>(c.align);
    }
    Draw("AB", TextAlign::Left);
    EXPECT_NEAR(InkSpan(150, 250).first, 50, 6);
    Draw("AB", TextAlign::Right);
    EXPECT_NEAR(InkSpan(150, 250).second, 350, 6);
}

TEST_F(TextPage, LinesOfOneLabelLineUpTheSameWay) {
    Draw("I\nWWWW", TextAlign::Left);
    const auto shortLeft = InkSpan(0, 200), longLeft = InkSpan(200, kH);
    EXPECT_NEAR(shortLeft.first, longLeft.first, 6);
    Draw("I\nWWWW", TextAlign::Right);
    const auto shortRight = InkSpan(0, 200), longRight = InkSpan(200, kH);
    EXPECT_NEAR(shortRight.second, longRight.second, 6);
    // The same text centred is a different picture, not the cached left or right one.
    Draw("I\nWWWW", TextAlign::Center);
    const auto shortCentre = InkSpan(0, 200);
    EXPECT_GT(shortCentre.first, longLeft.first + 20);
    EXPECT_LT(shortCentre.second, longRight.second - 20);
}

TEST_F(TextPage, TurnedLabelsAlignAlongTheirOwnAxis) {
    // Turned a quarter counter-clockwise, the box's left edge is at the bottom.
    Draw("AB", TextAlign::Left, 90);
    EXPECT_GT(Ink(150, 300, 250, 350), 50);
    EXPECT_EQ(Ink(0, 0, kW, 200), 0);
}

TEST_F(TextPage, TextWiderThanItsBoxIsNotCut) {
    Draw("WWWWWW", TextAlign::Left, 0, 40);  // box 180..220, text far wider
    const auto span = InkSpan(150, 250);
    EXPECT_NEAR(span.first, 180, 6);
    EXPECT_GT(span.second, 300);
}

// A wrapped label breaks between words to stay within its box and grows downwards and upwards instead.
TEST_F(TextPage, WrappedTextStaysWithinItsBox) {
    const std::string line = "Make a row or a column add up to 10 -->";
    Clear();
    text->Draw(line, 40, true, {255, 255, 255, 255}, kW / 2.0f, kH / 2.0f, 0, TextAlign::Center, 240, true);
    const auto [lo, hi] = InkSpan(0, kH);
    EXPECT_GE(lo, kW / 2 - 121);
    EXPECT_LE(hi, kW / 2 + 121);
    EXPECT_GT(Ink(0, 0, kW, kH / 2 - 40), 0) << "lines above the middle";
    EXPECT_GT(Ink(0, kH / 2 + 40, kW, kH), 0) << "and below it";
}

}  // namespace
}  // namespace zumlo
