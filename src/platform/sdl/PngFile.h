#pragma once
#include <SDL2/SDL.h>

#include <string>

namespace zumlo::sdl {

// PNG in and out, for the pictures the game writes (screenshots, the share picture) and the window's icon.
// The desktop goes through libpng, which the process has loaded for FreeType anyway; the web build, which
// carries its own libraries, through SDL2_image.

// `surface` (any format) as an opaque RGB PNG in `out`. False with the reason in `error` when it cannot be made.
bool EncodePng(SDL_Surface* surface, std::string& out, std::string* error);

// The PNG at `path` as an RGBA surface (the caller frees it); nullptr with the reason in `error` when it
// cannot be read. Pictures over `maxSide` pixels a side are refused before anything is decoded.
SDL_Surface* LoadPng(const std::string& path, int maxSide, std::string* error);

}  // namespace zumlo::sdl
