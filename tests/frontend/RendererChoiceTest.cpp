// Which of SDL's renderers a window asks for, by what the machine has.
#include <gtest/gtest.h>

#include "platform/sdl/RendererChoice.h"

namespace zumlo::sdl {
namespace {

// Feeds ChooseRenderer a table of override, GPU presence and GL renderer string, and checks both
// the path it picks and that some reason comes with it. The rows fix the order of precedence: a
// non-empty override wins whatever the hardware, and after that a missing device, an empty GL
// string or a software rasteriser's name means Software.
TEST(RendererChoice, SoftwareRasterisersGetSdlsOwnSoftwareRendererAndGpusTheAcceleratedOne) {
    struct Case {
        const char* driverOverride;
        bool gpuDevice;
        // The AMD row names LLVM 15.0.6 just as the llvmpipe rows do, so matching on "LLVM" alone
        // would send a real GPU down the software path.
        const char* glRenderer;
        RenderPath want;
    } cases[] = {
        {nullptr, true, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderPath::Software},
        {nullptr, true, "softpipe", RenderPath::Software},
        {nullptr, true, "Software Rasterizer", RenderPath::Software},
        {nullptr, true, "Mesa X11 swrast", RenderPath::Software},
        {nullptr, true, "Google SwiftShader", RenderPath::Software},
        {nullptr, true, "", RenderPath::Software},  // no GL context to be had
        {nullptr, false, "", RenderPath::Software},
        {nullptr, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderPath::Accelerated},
        {nullptr, true, "NVIDIA GeForce RTX 3060/PCIe/SSE2", RenderPath::Accelerated},
        {nullptr, true, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", RenderPath::Accelerated},
        {"", true, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderPath::Software},  // set but empty: not a choice
        {"opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderPath::AsTheEnvironmentSays},
        {"software", true, "NVIDIA GeForce RTX 3060/PCIe/SSE2", RenderPath::AsTheEnvironmentSays},
        {"opengles2", false, "", RenderPath::AsTheEnvironmentSays},
    };
    for (const Case& c : cases) {
        const RendererChoice choice = ChooseRenderer(c.driverOverride, c.gpuDevice, c.glRenderer);
        // A null override prints as "-", which tells its row from the one with an empty override.
        EXPECT_EQ(choice.path, c.want) << (c.driverOverride ? c.driverOverride : "-") << " / " << c.glRenderer;
        EXPECT_FALSE(choice.reason.empty());
    }
    // The reason quotes the GL string whole, version included.
    EXPECT_EQ(ChooseRenderer(nullptr, true, "llvmpipe (LLVM 15.0.6, 256 bits)").reason,
              "the GL driver is llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(ChooseRenderer("opengl", true, "").reason, "as SDL_RENDER_DRIVER=opengl asks");
}

}  // namespace
}  // namespace zumlo::sdl
