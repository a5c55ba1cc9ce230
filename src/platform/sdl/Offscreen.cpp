/*
 * Renders a draw list in memory with SDL's software renderer and saves the picture as a PNG. The
 * surface, its renderer and the drawer are kept between calls and rebuilt when the requested size
 * differs. Saving draws and presents the frame, then encodes the surface in memory before the file
 * is touched. Failures return false and put the reason in `error`, which may be null.
 */
#include "platform/sdl/Offscreen.h"

#include <SDL2/SDL.h>

#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlDraw.h"
#include "platform/storage/Files.h"

namespace zumlo {

struct OffscreenRenderer::State {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDraw> draw;

    ~State() { Release(); }
    void Release() {
        draw.reset();  // its textures belong to the renderer
        // The renderer draws into the surface, so it goes first.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
    }
};

OffscreenRenderer::OffscreenRenderer() : state_(std::make_unique<State>()) {}
OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::SavePng(const DrawList& frame, int width, int height, const std::string& path,
                                std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "screen size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
        return false;
    }
    State& s = *state_;
    if (!s.surface || s.surface->w != width || s.surface->h != height) {
        s.Release();
        s.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s.surface) s.renderer = SDL_CreateSoftwareRenderer(s.surface);
        if (!s.renderer) {
            if (error) *error = std::string("offscreen renderer: ") + SDL_GetError();
            // Drops a surface whose renderer failed, so the next call starts afresh.
            s.Release();
            return false;
        }
        s.draw = std::make_unique<SdlDraw>(s.renderer);
    }
    s.draw->Draw(frame, width, height);
    // Flushes drawing commands SDL may still hold queued, before the pixels are read.
    SDL_RenderPresent(s.renderer);
    return WriteSurfacePng(s.surface, path, error);
}

bool WriteSurfacePng(void* sdlSurface, const std::string& path, std::string* error) {
    std::string png, why;
    // An empty encoding counts as a failure too, so no empty file is written.
    if (!sdl::EncodePng(static_cast<SDL_Surface*>(sdlSurface), png, &why) || png.empty()) {
        if (error) *error = "cannot write " + path + ": " + why;
        return false;
    }
    if (!Files::WriteFile(path, png, &why)) {
        if (error) *error = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace zumlo
