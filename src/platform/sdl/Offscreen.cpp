#include "platform/sdl/Offscreen.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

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
            s.Release();
            return false;
        }
        s.draw = std::make_unique<SdlDraw>(s.renderer);
    }
    s.draw->Draw(frame, width, height);
    SDL_RenderPresent(s.renderer);
    return WriteSurfacePng(s.surface, path, error);
}

namespace {
// SDL_image writes into this, so that every byte's way to the file is checked by us.
size_t SDLCALL AppendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 SDLCALL NoSize(SDL_RWops*) { return -1; }
Sint64 SDLCALL NoSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t SDLCALL NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int SDLCALL FreeSink(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

bool WriteSurfacePng(void* sdlSurface, const std::string& path, std::string* error) {
    auto* surface = static_cast<SDL_Surface*>(sdlSurface);
    std::string png;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        if (error) *error = "cannot write " + path + ": out of memory";
        return false;
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->size = NoSize;
    sink->seek = NoSeek;
    sink->read = NoRead;
    sink->write = AppendToString;
    sink->close = FreeSink;
    sink->hidden.unknown.data1 = &png;
    // The picture is opaque; writing alpha 255 everywhere keeps viewers from showing it see-through.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    const int rc = IMG_SavePNG_RW(opaque ? opaque : surface, sink, 1);
    if (opaque) SDL_FreeSurface(opaque);
    if (rc != 0 || png.empty()) {
        if (error) *error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    std::string why;
    if (!Files::WriteFile(path, png, &why)) {
        if (error) *error = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace zumlo
