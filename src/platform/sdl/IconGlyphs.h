#pragma once
#include <SDL2/SDL.h>

#include <string>

namespace zumlo::sdl {

bool IsIconName(const std::string& name);

// The icon as white with coverage in alpha, `size` x `size` pixels, so one surface serves every colour.
// Returns nullptr for names that are not icons.
SDL_Surface* RasterizeIcon(const std::string& name, int size);

// The icon's signed distance at (x, y) of its [-1, 1] square (y up), negative inside; 1 for names that are not
// icons.
float IconDistance(const std::string& name, float x, float y);

}  // namespace zumlo::sdl
