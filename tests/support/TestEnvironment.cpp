// Every test program runs on SDL's dummy video and audio drivers unless told otherwise, so tests behave
// the same with or without a display and a sound card.
#include <cstdlib>

namespace {
const bool kDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
