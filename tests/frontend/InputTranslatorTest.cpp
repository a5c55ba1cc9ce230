// SDL events into the game's pointer and window input.
#include <gtest/gtest.h>

#include "platform/sdl/SdlInput.h"

namespace zumlo {
namespace {

using sdl::InputTranslator;
using Type = PointerEvent::Type;

// The position is in window pixels with y counted down from the top, as SDL reports it. `which`
// names the mouse; SDL_TOUCH_MOUSEID there marks an event SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not pixels, again with y running down.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// For a size change data1 is the new width and data2 the new height; the other window events used
// here leave them at 0.
SDL_Event Window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

// One translator for a 540 by 960 window lives through a whole test, so a press begun in one Feed
// is still held in the next.
class InputTranslatorTest : public ::testing::Test {
protected:
    // Each call stands for one frame: it starts from an empty FrameInput and returns what the
    // events added. The flags from Translate are ORed into `needs`, which is not cleared between
    // calls, so it tells what was asked for at some point in the test.
    FrameInput Feed(std::initializer_list<SDL_Event> events) {
        FrameInput out;
        for (const SDL_Event& e : events) needs |= t.Translate(e, out);
        return out;
    }
    static void ExpectPointer(const PointerEvent& p, Type type, float x, float y, bool touch) {
        EXPECT_EQ(p.type, type);
        EXPECT_FLOAT_EQ(p.x, x);
        EXPECT_FLOAT_EQ(p.y, y);
        EXPECT_EQ(p.touch, touch);
    }
    InputTranslator t{540, 960};
    unsigned needs = 0;
};

TEST_F(InputTranslatorTest, LeftButtonPressDragAndReleaseInBottomLeftPixels) {
    const FrameInput in = Feed({MouseMove(5, 5), MouseButton(SDL_MOUSEBUTTONDOWN, 100, 900), MouseMove(120, 860),
                                MouseButton(SDL_MOUSEBUTTONUP, 130, 850), MouseMove(140, 840)});
    // Moves without a press are not pointer input; only the press, its drag and its release are.
    ASSERT_EQ(in.pointer.size(), 3u);
    // The y axis is flipped against the height of 960: 900 from the top is 960 - 900 = 60 from the
    // bottom, and likewise 860 gives 100 and 850 gives 110.
    ExpectPointer(in.pointer[0], Type::Down, 100, 60, false);
    ExpectPointer(in.pointer[1], Type::Move, 120, 100, false);
    ExpectPointer(in.pointer[2], Type::Up, 130, 110, false);
    EXPECT_FALSE(t.pointerHeld());
}

// SDL can report one touch as a mouse event as well, and one click as a finger. The marked copies
// must be dropped, or a single press would arrive twice. The right button is a real event, but it
// neither starts nor ends a press.
TEST_F(InputTranslatorTest, OtherButtonsAndMouseEventsMadeUpFromTouchesAreIgnored) {
    const FrameInput in = Feed({
        MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
        MouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT),
        MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        MouseMove(20, 20, SDL_TOUCH_MOUSEID),
        MouseButton(SDL_MOUSEBUTTONUP, 20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
    });
    EXPECT_TRUE(in.pointer.empty());
    EXPECT_FALSE(t.pointerHeld());
}

TEST_F(InputTranslatorTest, FirstFingerIsThePointerAndOthersAreIgnored) {
    const FrameInput in = Feed({
        Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f),
        Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f),    // a second finger joins
        Finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f),  // and moves
        Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
        Finger(SDL_FINGERUP, 8, 0.8f, 0.1f),     // it lifts: the first still holds
        MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1),  // the mouse cannot take over meanwhile
        Finger(SDL_FINGERUP, 7, 0.5f, 1.0f),
    });
    ASSERT_EQ(in.pointer.size(), 3u);
    // The fractions are scaled to the window and then flipped: 0.25 * 540 = 135 across, and 0.75 *
    // 960 = 720 from the top, which is 240 from the bottom.
    ExpectPointer(in.pointer[0], Type::Down, 135, 240, true);
    ExpectPointer(in.pointer[1], Type::Move, 270, 480, true);
    // Lifting at 1.0, the bottom edge, gives y = 0. Finger 8 and the mouse have added nothing
    // between.
    ExpectPointer(in.pointer[2], Type::Up, 270, 0, true);
    EXPECT_FALSE(t.pointerHeld());
    // After the first finger lifted, the next touch is the pointer again.
    const FrameInput next = Feed({Finger(SDL_FINGERDOWN, 9, 0, 0)});
    ASSERT_EQ(next.pointer.size(), 1u);
    ExpectPointer(next.pointer[0], Type::Down, 0, 960, true);
}

// A press must not stay open when the window loses focus, because its release may go to another
// window and never be seen here.
TEST_F(InputTranslatorTest, LosingFocusMidPressEndsThePressWhereItWas) {
    const FrameInput in =
        Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 50, 60), MouseMove(70, 80), Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    ASSERT_EQ(in.pointer.size(), 3u);
    // The focus event carries no position, so the Up takes that of the last move: x 70, and 960 -
    // 80 = 880.
    ExpectPointer(in.pointer[2], Type::Up, 70, 880, false);
    EXPECT_TRUE(in.focusLost);
    EXPECT_FALSE(in.focusGained);
    // The release that may still come later is not a second one.
    const FrameInput later = Feed({MouseButton(SDL_MOUSEBUTTONUP, 70, 80), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(later.pointer.empty());
    EXPECT_TRUE(later.focusGained);
    EXPECT_FALSE(later.focusLost);
}

// A frame can hold both changes, yet at most one flag may be left set, the one that tells how the
// frame ended; whoever reads the input need not know the order.
TEST_F(InputTranslatorTest, TheLastFocusChangeOfAFrameCounts) {
    const FrameInput lostThenGained = Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(lostThenGained.focusGained);
    EXPECT_FALSE(lostThenGained.focusLost);
    const FrameInput gainedThenLost = Feed({Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(gainedThenLost.focusLost);
    EXPECT_FALSE(gainedThenLost.focusGained);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    // Going to the background counts as losing focus, though it comes as an application event and
    // not a window event.
    EXPECT_TRUE(Feed({background}).focusLost);
}

// The size change comes first in the list, so the press after it must already use the new height:
// y 0 at the top becomes 800, not 960.
TEST_F(InputTranslatorTest, ResizeReportsAndFlipsAgainstTheNewHeight) {
    const FrameInput in = Feed({Window(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 800), MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0),
                                Finger(SDL_FINGERDOWN, 1, 1, 1)});
    EXPECT_TRUE(in.resized);
    EXPECT_TRUE(needs & sdl::kResized);
    EXPECT_TRUE(needs & sdl::kRedraw);
    EXPECT_EQ(t.windowWidth(), 600);
    EXPECT_EQ(t.windowHeight(), 800);
    ASSERT_EQ(in.pointer.size(), 1u);  // the finger waits: the mouse holds the pointer
    ExpectPointer(in.pointer[0], Type::Down, 0, 800, false);
    // A size of nothing (a minimised window on some systems) keeps the last real size.
    Feed({Window(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0)});
    EXPECT_EQ(t.windowHeight(), 800);
}

// The flags are compared whole, so a flag too many fails as well as one missing. Moving the window
// needs nothing.
TEST_F(InputTranslatorTest, WindowEventsThatNeedARedraw) {
    struct Case {
        SDL_Event event;
        unsigned needs;
    } cases[] = {
        {Window(SDL_WINDOWEVENT_EXPOSED), sdl::kRedraw},
        {Window(SDL_WINDOWEVENT_RESTORED), sdl::kRedraw},
        {Window(SDL_WINDOWEVENT_MOVED), sdl::kNothing},
        {[] {
             SDL_Event e{};
             e.type = SDL_RENDER_TARGETS_RESET;
             return e;
         }(),
         sdl::kRedraw},
        {[] {
             SDL_Event e{};
             // A device reset loses the textures themselves, not just what was drawn into render
             // targets, hence the extra flag beside the redraw.
             e.type = SDL_RENDER_DEVICE_RESET;
             return e;
         }(),
         sdl::kRedraw | sdl::kDeviceReset},
    };
    for (const Case& c : cases) {
        FrameInput out;
        EXPECT_EQ(t.Translate(c.event, out), c.needs) << c.event.type << "/" << int(c.event.window.event);
    }
}

TEST_F(InputTranslatorTest, WaysToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(Feed({quit}).quit);
    EXPECT_TRUE(Feed({Window(SDL_WINDOWEVENT_CLOSE)}).quit);
    // Escape quits like the close button does; the space key shows that not just any key will.
    EXPECT_TRUE(Feed({Key(SDLK_ESCAPE)}).quit);
    EXPECT_FALSE(Feed({Key(SDLK_SPACE)}).quit);
}

}  // namespace
}  // namespace zumlo
