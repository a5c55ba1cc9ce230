// These tests make no noise and need no display: SDL's dummy drivers stand in unless the run chose others
// (a run under Xvfb keeps its real X display).
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class DummyDrivers : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
};

[[maybe_unused]] ::testing::Environment* const kDrivers = ::testing::AddGlobalTestEnvironment(new DummyDrivers);

}  // namespace
