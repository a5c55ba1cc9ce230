#pragma once
// A software renderer on a W x H surface of its own, for tests that compare what was drawn pixel by pixel.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace zumlo {

struct SoftwarePage {
    SoftwarePage(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~SoftwarePage() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SoftwarePage(const SoftwarePage&) = delete;
    SoftwarePage& operator=(const SoftwarePage&) = delete;

    // A backdrop with a pattern, so that a wrong blend or a missing row shows.
    void Clear() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 20, 90, 160, 255);
        SDL_RenderClear(renderer);
        for (int y = 0; y < surface->h; y += 7) {
            SDL_SetRenderDrawColor(renderer, 200, 40, static_cast<Uint8>(y), 255);
            SDL_RenderDrawLine(renderer, 0, y, surface->w, y);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    // The picture, row after row, without the surface's padding.
    std::vector<Uint32> Pixels() const {
        const int w = surface->w, h = surface->h;
        std::vector<Uint32> out(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(out.data() + static_cast<size_t>(y) * w,
                        static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                        static_cast<size_t>(w) * 4);
        return out;
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

}  // namespace zumlo
