/*
 * Reduces SDL's mouse, touch, key and window events to one pointer and a few flags in the frame's
 * input. `source_` records who holds the pointer: a press is taken only when nobody does, and
 * moves and releases count only from the holder, so each Down gets at most one Up. Translate
 * changes this state and appends to the frame, and its return value tells the caller what the
 * window needs. The window size kept here converts positions, so size events must pass through as
 * well.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/sdl/ViewMapping.h"

namespace zumlo::sdl {

void InputTranslator::SetWindowSize(int width, int height) {
    // A zero or negative size is ignored and the last good one kept, since pointer positions are
    // computed from it.
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
}

void InputTranslator::Pointer(FrameInput& out, PointerEvent::Type type, float x, float y, bool touch) {
    // Remembered for ReleaseHeld, which has no event to take a position from.
    lastX_ = x;
    lastY_ = y;
    out.pointer.push_back({type, x, y, touch});
}

void InputTranslator::MousePointer(FrameInput& out, PointerEvent::Type type, int x, int y) {
    const PointerPoint p = PointerFromWindow(static_cast<float>(x), static_cast<float>(y), height_);
    Pointer(out, type, p.x, p.y, false);
}

// Ends the press where the pointer was last seen. Clearing the source also makes a real release
// that arrives later be ignored, so the game does not get a second Up.
void InputTranslator::ReleaseHeld(FrameInput& out) {
    if (source_ == Source::None) return;
    Pointer(out, PointerEvent::Type::Up, lastX_, lastY_, source_ == Source::Touch);
    source_ = Source::None;
}

void InputTranslator::SetFocus(FrameInput& out, bool gained) {
    // Only the last change of a frame counts: lost-then-gained within one frame is no pause at all.
    out.focusGained = gained;
    out.focusLost = !gained;
}

unsigned InputTranslator::Translate(const SDL_Event& e, FrameInput& out) {
    switch (e.type) {
        case SDL_QUIT: out.quit = true; return kNothing;
        case SDL_KEYDOWN:
            // Escape and the Back key of a phone ask to quit, just as closing the window does.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.quit = true;
            return kNothing;

        // Mouse events that SDL makes up from touches would press a second time: touches are read as such.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return kNothing;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A press needs a free pointer and a release needs the mouse to hold it. A click
            // during a touch is therefore dropped whole, both its press and its release.
            if (source_ != (down ? Source::None : Source::Mouse)) return kNothing;
            source_ = down ? Source::Mouse : Source::None;
            MousePointer(out, down ? PointerEvent::Type::Down : PointerEvent::Type::Up, e.button.x, e.button.y);
            return kNothing;
        }
        case SDL_MOUSEMOTION:
            // Movement without a held button is not reported.
            if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) return kNothing;
            MousePointer(out, PointerEvent::Type::Move, e.motion.x, e.motion.y);
            return kNothing;

        // Touches that SDL makes up from the mouse are the mouse's business.
        case SDL_FINGERDOWN:
            // A second finger is ignored while the first is down, and its later events fail the
            // finger test below.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ != Source::None) return kNothing;
            source_ = Source::Touch;
            finger_ = e.tfinger.fingerId;
            {
                // SDL gives finger positions as fractions of the window, so both sides of the
                // window size are needed here, not just the height.
                const PointerPoint p = PointerFromTouch(e.tfinger.x, e.tfinger.y, width_, height_);
                Pointer(out, PointerEvent::Type::Down, p.x, p.y, true);
            }
            return kNothing;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ != Source::Touch || e.tfinger.fingerId != finger_)
                return kNothing;
            {
                const PointerPoint p = PointerFromTouch(e.tfinger.x, e.tfinger.y, width_, height_);
                const bool up = e.type == SDL_FINGERUP;
                if (up) source_ = Source::None;
                Pointer(out, up ? PointerEvent::Type::Up : PointerEvent::Type::Move, p.x, p.y, true);
            }
            return kNothing;

        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out.quit = true; return kNothing;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The new size must be stored before the next pointer event of the same frame
                    // is converted.
                    SetWindowSize(e.window.data1, e.window.data2);
                    out.resized = true;
                    return kResized | kRedraw;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: return kRedraw;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The Up goes out in the same frame as the focus loss, so the game is not left
                    // with a held pointer while it is in the background.
                    ReleaseHeld(out);
                    SetFocus(out, false);
                    return kNothing;
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(out, true); return kRedraw;
                default: return kNothing;
            }

        case SDL_APP_WILLENTERBACKGROUND:
            ReleaseHeld(out);
            SetFocus(out, false);
            return kNothing;
        case SDL_APP_DIDENTERFOREGROUND: SetFocus(out, true); return kRedraw;
        // Only the contents of render targets are lost here, so drawing again is enough. After a
        // device reset the textures are gone too, and the caller is told both.
        case SDL_RENDER_TARGETS_RESET: return kRedraw;
        case SDL_RENDER_DEVICE_RESET: return kDeviceReset | kRedraw;
        default: return kNothing;
    }
}

}  // namespace zumlo::sdl
