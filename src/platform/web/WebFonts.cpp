#include <string>

#include "platform/sdl/TextCache.h"

namespace zumlo::sdl {

// The web build carries its own copies of the fonts, cut to the characters the game shows.
std::string FontPath(bool bold) { return bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf"; }

}  // namespace zumlo::sdl
