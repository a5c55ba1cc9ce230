#pragma once
// A software renderer on a W x H surface of its own with a label cache over it; tests skip without a font.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "platform/sdl/TextCache.h"

namespace zumlo {

template <int W, int H>
class TextPageFixture : public ::testing::Test {
protected:
    static constexpr int kW = W, kH = H;
    void SetUp() override {
        if (sdl::FontPath(true).empty()) GTEST_SKIP() << "no font";
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        text = std::make_unique<sdl::TextCache>(renderer);
    }
    void TearDown() override {
        text.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::TextCache> text;
};

}  // namespace zumlo
