#pragma once
#include <SDL2/SDL.h>

#include "platform/input/InputEvents.h"

namespace zumlo::sdl {

// What an event asks of the window besides input.
enum WindowNeeds : unsigned {
    kNothing = 0,
    kRedraw = 1,       // the picture was lost or uncovered: draw it again even if unchanged
    kResized = 2,      // new window size (see windowWidth/windowHeight)
    kDeviceReset = 4,  // the renderer lost its textures
};

// Turns SDL events into the game's frame input: the left mouse button or the first finger as one
// pointer (window pixels, origin bottom left), the window's close, size and focus.
class InputTranslator {
public:
    InputTranslator(int windowWidth, int windowHeight) : width_(windowWidth), height_(windowHeight) {}

    // Adds the event's meaning to `out`; returns what the window must do about it.
    unsigned Translate(const SDL_Event& event, FrameInput& out);

    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }
    void SetWindowSize(int width, int height);
    bool pointerHeld() const { return source_ != Source::None; }

private:
    enum class Source { None, Mouse, Touch };
    void Pointer(FrameInput& out, PointerEvent::Type type, float x, float y, bool touch);
    void MousePointer(FrameInput& out, PointerEvent::Type type, int x, int y);
    // A window that loses focus in the middle of a press never hears the release: end the press here.
    void ReleaseHeld(FrameInput& out);
    static void SetFocus(FrameInput& out, bool gained);

    int width_, height_;
    Source source_ = Source::None;
    SDL_FingerID finger_ = 0;
    float lastX_ = 0, lastY_ = 0;
};

}  // namespace zumlo::sdl
