#pragma once
#include <string>

namespace zumlo::sdl {

// Which of SDL's renderers the window asks for. A GPU draws the frames faster than SDL's software renderer;
// a GL driver that rasterises in software (llvmpipe, softpipe, swrast) is slower and larger than it.
enum class RenderPath { Software, Accelerated, AsTheEnvironmentSays };

struct RendererChoice {
    RenderPath path = RenderPath::Software;
    std::string reason;  // for the log line
};

// True for the renderer strings of GL drivers that draw on the CPU.
bool IsSoftwareRasteriser(const std::string& glRenderer);

// `renderDriver`: SDL_RENDER_DRIVER (nullptr or "" when unset), which always wins. `gpuDevice`: the machine has
// a GPU device at all; without one there is no GL but a software one and the GL driver is not even asked.
// `glRenderer`: the GL driver's renderer string, "" when no GL context could be made.
RendererChoice ChooseRenderer(const char* renderDriver, bool gpuDevice, const std::string& glRenderer);

// Whether the machine has a device node of a GPU (Linux: /dev/dri, /dev/nvidia0); true elsewhere.
bool HasGpuDevice();

}  // namespace zumlo::sdl
