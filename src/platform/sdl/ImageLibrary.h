#pragma once
#include <SDL2/SDL.h>

namespace zumlo::sdl {

// SDL2_image's few calls the game makes (the window icon, screenshots). On the desktop the library is opened
// on first use, not linked: it brings the TIFF, JPEG and WebP libraries and theirs, whose loading cost a window
// about a tenth of its start-up for an icon set after it.
struct ImageLibrary {
    SDL_Surface* (*loadSizedSvg)(SDL_RWops* src, int width, int height) = nullptr;
    SDL_Surface* (*load)(SDL_RWops* src, int freeSrc) = nullptr;
    int (*savePng)(SDL_Surface* surface, SDL_RWops* dst, int freeDst) = nullptr;
};

// nullptr, with SDL's error saying why, when the library or one of its calls is missing. One thread only.
const ImageLibrary* Images();

}  // namespace zumlo::sdl
