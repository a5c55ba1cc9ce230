#pragma once
#include <memory>
#include <string>

#include "platform/ui/DrawList.h"

namespace zumlo {

class SdlDraw;

// Draws frames into a memory surface with SDL's software renderer: no window, no GPU, same pictures.
class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Writes the frame as a `width` x `height` PNG. On failure returns false and sets `error`.
    bool SavePng(const DrawList& frame, int width, int height, const std::string& path, std::string* error);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Writes an ARGB8888 surface as PNG. The file's folder must exist: a picture never makes folders.
bool WriteSurfacePng(void* sdlSurface, const std::string& path, std::string* error);

}  // namespace zumlo
