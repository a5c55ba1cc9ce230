// The label textures kept are bounded by what recent frames drew: a stream of new texts (a count-up) does not
// pile up, and the labels a frame draws are never dropped while it needs them, however many they are.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "TextPageFixture.h"

namespace zumlo {
namespace {

class LabelTextures : public TextPageFixture<800, 800> {
protected:
    void Label(const std::string& s, float size) { text->Draw(s, size, true, {255, 255, 255, 255}, 400, 400, 0); }
};

TEST_F(LabelTextures, ACountUpDoesNotPileUpAndSteadyLabelsAreMadeOnce) {
    const int frames = 1500;
    size_t most = 0;
    for (int i = 0; i < frames; ++i) {
        text->NewFrame();
        Label("Score", 40);
        Label("Best", 30);
        Label(std::to_string(1000 + i), 80);  // a new number every frame
        most = std::max(most, text->bytes());
    }
    EXPECT_EQ(text->made(), static_cast<size_t>(frames) + 2);
    EXPECT_LE(most, size_t{1} << 20);
    EXPECT_GT(text->bytes(), 0u);
}

TEST_F(LabelTextures, AFrameOfMoreLabelsThanTheBoundKeepsThemAll) {
    // Some forty large labels: several MB, well past the least the cache keeps.
    const int labels = 40;
    size_t firstMade = 0;
    for (int frame = 0; frame < 4; ++frame) {
        text->NewFrame();
        for (int i = 0; i < labels; ++i) Label("Line " + std::to_string(i), 160);
        if (frame == 0) firstMade = text->made();
    }
    EXPECT_EQ(firstMade, static_cast<size_t>(labels));
    EXPECT_EQ(text->made(), static_cast<size_t>(labels)) << "labels were made again in later frames";
    EXPECT_GT(text->bytes(), size_t{1} << 20);

    // The next screen draws little: the big labels go once frames no longer draw them.
    for (int frame = 0; frame < 3; ++frame) {
        text->NewFrame();
        Label("Paused", 40);
    }
    EXPECT_LE(text->bytes(), size_t{1} << 20);
}

// A turned label is made turned once (SDL's software renderer would turn it at every copy): the right way round,
// at its place, like the label SDL turns.
TEST(TurnLabel, TurnsCounterClockwiseAboutTheMiddle) {
    // A bar 40 x 4 with its right end marked; turned a quarter counter-clockwise the mark is at the top.
    SDL_Surface* bar = SDL_CreateRGBSurfaceWithFormat(0, 40, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(bar, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 40; ++x)
            static_cast<Uint32*>(bar->pixels)[y * bar->pitch / 4 + x] = (x >= 36 ? 0xFFu : 0x40u) << 24;
    SDL_Surface* turned = sdl::TurnLabel(bar, {10, 20, 30, 255}, 90);
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(turned->w, 4 + 2, 1);
    EXPECT_NEAR(turned->h, 40 + 2, 1);
    auto alphaAt = [&](int x, int y) { return static_cast<Uint32*>(turned->pixels)[y * turned->pitch / 4 + x] >> 24; };
    const int mid = turned->w / 2;
    EXPECT_GE(alphaAt(mid, 3), 200u) << "the right end is not at the top";
    EXPECT_LE(alphaAt(mid, turned->h - 4), 0x48u);
    EXPECT_EQ(static_cast<Uint32*>(turned->pixels)[3 * turned->pitch / 4 + mid] & 0xFFFFFFu, 0x0A141Eu);
    SDL_FreeSurface(turned);
    SDL_FreeSurface(bar);
}

TEST_F(LabelTextures, ATurnedLabelIsMadeOnceAndDrawsAsSdlTurnsIt) {
    auto ink = [&](double& sx, double& sy) {
        const SDL_Color back{30, 30, 30, 255};
        double total = 0;
        sx = sy = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Uint32 p = static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
                const double v = static_cast<double>((p >> 8) & 255) - back.g;
                total += v;
                sx += v * x;
                sy += v * y;
            }
        sx /= total;
        sy /= total;
        return total;
    };
    auto draw = [&](bool baked) {
        text = std::make_unique<sdl::TextCache>(renderer);
        text->SetBakeColour(baked);
        SDL_SetRenderDrawColor(renderer, 30, 30, 30, 255);
        for (int frame = 0; frame < 3; ++frame) {
            SDL_RenderClear(renderer);
            text->NewFrame();
            text->Draw("ZUMLO 10", 61.7f, true, {240, 240, 240, 255}, 400, 380, 12);
            SDL_RenderPresent(renderer);
        }
    };
    double bx = 0, by = 0, sx = 0, sy = 0;
    draw(true);
    EXPECT_EQ(text->made(), 1u) << "the turned label was made again";
    const double baked = ink(bx, by);
    draw(false);  // turned by SDL as it is copied
    const double bySdl = ink(sx, sy);
    EXPECT_NEAR(baked, bySdl, bySdl * 0.03);
    EXPECT_NEAR(bx, sx, 1.0);
    EXPECT_NEAR(by, sy, 1.0);
}

}  // namespace
}  // namespace zumlo
