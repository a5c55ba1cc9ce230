/*
 * Stateless arithmetic that relates world units, picture pixels, pointer positions and window
 * sizes.
 */
#include "platform/sdl/ViewMapping.h"

#include <algorithm>

namespace zumlo::sdl {

ViewMapping MapView(float orthographicSize, int widthPx, int heightPx) {
    ViewMapping m;
    // A size of 0 or less counts as 1, and a height below 1 as one pixel, so the scale stays
    // finite and above zero for ordinary sizes.
    const float ortho = orthographicSize > 0 ? orthographicSize : 1.0f;
    const float h = static_cast<float>(std::max(heightPx, 1));
    m.pixelsPerUnit = h / (2.0f * ortho);
    m.originX = static_cast<float>(std::max(widthPx, 0)) * 0.5f;
    m.originY = h * 0.5f;
    return m;
}

PointerPoint PointerFromWindow(float x, float y, int windowHeight) { return {x, static_cast<float>(windowHeight) - y}; }

PointerPoint PointerFromTouch(float nx, float ny, int windowWidth, int windowHeight) {
    nx = std::clamp(nx, 0.0f, 1.0f);
    ny = std::clamp(ny, 0.0f, 1.0f);
    return {nx * static_cast<float>(windowWidth), (1.0f - ny) * static_cast<float>(windowHeight)};
}

WindowSize FitWindow(int width, int height, int usableWidth, int usableHeight, int margin) {
    const int roomW = usableWidth - margin, roomH = usableHeight - margin;
    if (usableWidth <= 0 || usableHeight <= 0 || roomW <= 0 || roomH <= 0 || width <= 0 || height <= 0)
        return {width, height};
    if (width <= roomW && height <= roomH) return {width, height};
    // The tighter axis scales both: 2000 x 1000 with room for 1000 x 1000 gives min(0.5, 1) and so
    // 1000 x 500. The cast rounds down, which keeps the result inside the room.
    const double scale = std::min(static_cast<double>(roomW) / width, static_cast<double>(roomH) / height);
    return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

}  // namespace zumlo::sdl
