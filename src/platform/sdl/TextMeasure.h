#pragma once
#include <string>

namespace zumlo::sdl {

// The size in pixels of a label's text as the window and the screenshots draw it (DejaVu Sans, rendered at
// the whole pixel size and scaled by the remainder; "\n" starts a new line). False when no font is found.
bool MeasureText(const std::string& text, float pixelSize, bool bold, float* width, float* height);

}  // namespace zumlo::sdl
