#pragma once
#include "platform/sdl/SdlApi.h"

#include <string>

namespace zumlo::sdl {

bool IsIconName(const std::string& name);

// The icon as white with coverage in alpha, `size` x `size` pixels, so one surface serves every colour.
// Returns nullptr for names that are not icons.
SDL_Surface* RasterizeIcon(const std::string& name, int size);

}  // namespace zumlo::sdl
