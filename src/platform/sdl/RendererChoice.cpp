/*
 * Picks the CPU or GPU path from facts the caller gathers. OpenRendererFor asks first with an
 * empty GL name, which settles the environment and no-GPU cases, then again with the real name
 * once a renderer exists.
 */
#include "platform/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace zumlo::sdl {

bool IsSoftwareRasteriser(const std::string& glRenderer) {
    std::string s = glRenderer;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Words are lower case to match the lowered copy, so "llvmpipe (LLVM)" is found by its first
    // word.
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                             "microsoft basic render", "apple software renderer"})
        if (s.find(word) != std::string::npos) return true;
    return false;
}

RendererChoice ChooseRenderer(const char* renderDriver, bool gpuDevice, const std::string& glRenderer) {
    if (renderDriver && *renderDriver)
        return {RenderPath::AsTheEnvironmentSays, std::string("as SDL_RENDER_DRIVER=") + renderDriver + " asks"};
    if (!gpuDevice) return {RenderPath::Software, "no GPU device"};
    if (glRenderer.empty()) return {RenderPath::Software, "no GL driver"};
    if (IsSoftwareRasteriser(glRenderer)) return {RenderPath::Software, "the GL driver is " + glRenderer};
    return {RenderPath::Accelerated, "the GL driver is " + glRenderer};
}

bool HasGpuDevice() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    // With an error_code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

}  // namespace zumlo::sdl
