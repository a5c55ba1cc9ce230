#include <string>

#include "platform/sdl/TextCache.h"

namespace zumlo::sdl {

// The web build carries its own copies of the game's typeface (Quicksand), cut to the characters the game shows
// and renamed as the font's licence asks of a modified version (scripts/web/build.sh).
std::string FontPath(bool bold) { return bold ? "/fonts/ZumloRounded-Bold.ttf" : "/fonts/ZumloRounded-Medium.ttf"; }

}  // namespace zumlo::sdl
