#pragma once
#include <string>

namespace zumlo::sdl {

// The size in pixels of a label's text as the window and the screenshots draw it (the game's typeface, rendered at
// the whole pixel size and scaled by the remainder; "\n" starts a new line). False when no font is found.
bool MeasureText(const std::string& text, float pixelSize, bool bold, float* width, float* height);

// A label's text broken between words to fit `wrapWidth` pixels, as the front ends draw it: the picture its
// lines are laid out in, and inside it the columns the letters cover (from the picture's left edge).
struct WrappedText {
    float width = 0, height = 0;
    float inkLeft = 0, inkWidth = 0;
};
bool MeasureWrappedText(const std::string& text, float pixelSize, bool bold, float wrapWidth, WrappedText* out);

}  // namespace zumlo::sdl
