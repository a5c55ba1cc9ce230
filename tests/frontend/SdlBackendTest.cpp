// The window front end on SDL's dummy video driver: no display, but a real window, renderer and event queue.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "PictureFixture.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Share.h"
#include "platform/input/Input.h"
#include "platform/sdl/FramePacing.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/ViewMapping.h"
#include "platform/ui/Camera.h"

namespace zumlo {
namespace {

// Drives a real SdlBackend by pushing made-up events onto SDL's queue and by changing the window
// through SDL itself. PollInput turns queued events into a FrameInput, and Present draws a list
// only when needed, which framesPresented makes countable. The fixture opens a 270 x 480 window
// for each test and drains its opening events first. The event queue, the log and
// Screen::sleepTimeout outlive a single test, so tests drain, clear or restore what they depend
// on.
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// The window id stays zero, so the event names no particular window; the backend is expected to
// heed it all the same.
void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        SdlBackendOptions opts;
        opts.width = 270;
        opts.height = 480;
        backend = SdlBackend::Create(opts, &error);
        // Skipping in SetUp keeps gtest from running the test body, so the tests can use backend
        // without checking it for null.
        if (!backend) GTEST_SKIP() << "no window here: " << error;
        FrameInput drain;
        backend->PollInput(drain);  // what the new window reported about itself
    }
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlBackendTest, OpensAWindowOfTheAskedSize) {
    EXPECT_FALSE(backend->headless());
    EXPECT_EQ(backend->screenWidth(), 270);
    EXPECT_EQ(backend->screenHeight(), 480);
    // On a high-density display the drawable may have more pixels than the window has units, so
    // only a lower bound holds.
    EXPECT_GE(backend->drawableWidth(), 270);
    EXPECT_GE(backend->drawableHeight(), 480);
    EXPECT_FALSE(backend->rendererName().empty());
}

TEST(SdlBackendOptionsTest, AnUnusableSizeGetsTheDefaultWindow) {
    Log::Clear();
    std::string error;
    SdlBackendOptions opts;
    opts.width = 0;
    opts.height = -5;
    auto backend = SdlBackend::Create(opts, &error);
    if (!backend) GTEST_SKIP() << "no window here: " << error;
    EXPECT_TRUE(Log::Contains("Window size 0x-5 is not usable; using 540x960"));
    // The default window, or the same shape shrunk to a small display (the dummy one is 1024x768).
    EXPECT_LE(backend->screenWidth(), 540);
    // Checks the 9:16 shape, not a fixed size: a window 432 wide must be 768 high, give or take 2
    // for rounding.
    EXPECT_NEAR(backend->screenWidth() * 960.0 / 540.0, backend->screenHeight(), 2.0);
}

TEST(SdlBackendOptionsTest, NoVideoMeansNoBackendAndAReason) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already started in this process";
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    const std::string restore = saved ? saved : "";
    // A driver name SDL does not know makes video fail on any machine, with or without a display.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    auto backend = SdlBackend::Create({}, &error);
    // Put back before the checks, and removed again if it was not set, so later tests can still
    // open their windows.
    if (saved)
        setenv("SDL_VIDEODRIVER", restore.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(backend, nullptr);
    // Searching backwards from position 0 matches only at the start, so this asks whether the
    // error begins with the prefix; SDL's own words may follow.
    EXPECT_EQ(error.rfind("SDL video is not available: ", 0), 0u) << error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(SdlBackendTest, EventsThatEndAnIdleWaitReachTheNextFrame) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 20, 30);
    PushMouse(SDL_MOUSEBUTTONUP, 25, 35);
    backend->WaitForNextFrame(60, true, 5.0);  // wakes on the press and takes it off SDL's queue
    FrameInput in;
    backend->PollInput(in);
    ASSERT_EQ(in.pointer.size(), 2u);
    EXPECT_EQ(in.pointer[0].type, PointerEvent::Type::Down);
    EXPECT_FLOAT_EQ(in.pointer[0].x, 20);
    // SDL counts y from the top and the pointer from the bottom: 480 - 30 = 450.
    EXPECT_FLOAT_EQ(in.pointer[0].y, 450);
    EXPECT_EQ(in.pointer[1].type, PointerEvent::Type::Up);
    FrameInput next;
    // A second poll must come back empty, or one press would be acted on twice.
    backend->PollInput(next);
    EXPECT_TRUE(next.pointer.empty());
}

TEST_F(SdlBackendTest, TimeAsleepWhileIdleCountsButAStallIsCut) {
    // Sets the starting mark; the value is dropped so that the next delta covers the wait alone.
    backend->FrameDelta();
    backend->WaitForNextFrame(60, true, 0.25);  // nothing happens: sleeps until the delayed call is due
    const float idle = backend->FrameDelta();
    // Going above the cap shows that idle sleep is counted in full, whereas the busy 300 ms below
    // come back as exactly the cap.
    EXPECT_GT(idle, sdl::kMaxFrameDelta + 0.02);
    EXPECT_LE(idle, 0.25 + 0.5);  // slack for a busy machine
    SDL_Delay(300);               // a stall while busy
    EXPECT_FLOAT_EQ(backend->FrameDelta(), static_cast<float>(sdl::kMaxFrameDelta));
}

// The backend keeps its window to itself; the test finds it the way any SDL code could.
SDL_Window* OnlyWindow() {
    // SDL numbers windows upwards from 1, so this finds the lowest id still alive, or null if
    // there is none below 10000. It gives the backend's window only while no other is open.
    for (Uint32 id = 1; id < 10000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

TEST_F(SdlBackendTest, AResizedWindowReportsItsNewSizeAndReadsPressesAgainstIt) {
    SDL_Window* window = OnlyWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 400, 600);
    FrameInput in;
    backend->PollInput(in);
    // The new size reaches the backend through an event, so without one there is nothing to check.
    if (!in.resized) GTEST_SKIP() << "this video driver does not report size changes";
    EXPECT_EQ(backend->screenWidth(), 400);
    EXPECT_EQ(backend->screenHeight(), 600);
    const int64_t before = backend->framesPresented();
    backend->Present(testing::SquareAndLabel(), false);  // a new size is always drawn again
    EXPECT_EQ(backend->framesPresented(), before + 1);
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 100);
    FrameInput press;
    backend->PollInput(press);
    ASSERT_EQ(press.pointer.size(), 1u);
    // Measured from the new height: 600 - 100 = 500. The old height of 480 would give 380.
    EXPECT_FLOAT_EQ(press.pointer[0].y, 500);
}

TEST_F(SdlBackendTest, DrawsOnlyWhenThePictureChangedOrWasLost) {
    const DrawList frame = testing::SquareAndLabel();
    backend->Present(frame, false);  // the first frame is always drawn
    const int64_t first = backend->framesPresented();
    EXPECT_EQ(first, 1);
    backend->Present(frame, false);
    EXPECT_EQ(backend->framesPresented(), first);
    // True forces a draw even though the list is the same.
    backend->Present(frame, true);
    EXPECT_EQ(backend->framesPresented(), first + 1);
    // Tells the backend the window's contents were lost. That earns a single redraw: the count
    // goes up by one for the next Present and stays there for the one after.
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    FrameInput in;
    backend->PollInput(in);
    backend->Present(frame, false);
    EXPECT_EQ(backend->framesPresented(), first + 2);
    backend->Present(frame, false);
    EXPECT_EQ(backend->framesPresented(), first + 2);
}

TEST_F(SdlBackendTest, AWindowOutOfSightDrawsNothingUntilItIsBack) {
    SDL_Window* window = OnlyWindow();
    ASSERT_NE(window, nullptr);
    const DrawList frame = testing::SquareAndLabel();
    backend->Present(frame, true);
    const int64_t shown = backend->framesPresented();
    SDL_HideWindow(window);  // as minimising does, where a window manager is there to do it
    FrameInput in;
    // The backend hears of the hiding through the queue, so this poll must come before the Present
    // calls.
    backend->PollInput(in);
    ASSERT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
    backend->Present(frame, true);
    backend->Present(frame, true);
    EXPECT_EQ(backend->framesPresented(), shown);
    SDL_ShowWindow(window);
    backend->PollInput(in);
    backend->Present(frame, false);  // unchanged, but what was missed is drawn now
    // Two frames were missed but only one is made up for.
    EXPECT_EQ(backend->framesPresented(), shown + 1);
}

TEST_F(SdlBackendTest, ScreenshotIsTheFrameAtWindowSize) {
    const std::string path = testing::TempPng("window.png");
    // Nothing has been presented yet, so the picture comes from the list passed in and not from
    // what the window shows.
    ASSERT_TRUE(backend->SaveScreenshot(testing::SquareAndLabel(), path));
    testing::Picture pic(path);
    ASSERT_TRUE(pic.loaded());
    EXPECT_EQ(pic.width(), 270);
    EXPECT_EQ(pic.height(), 480);
    const sdl::ViewMapping view = sdl::MapView(1, 270, 480);
    EXPECT_TRUE(
        testing::Near(pic.At(static_cast<int>(view.PixelX(0.25f)), static_cast<int>(view.PixelY(0.5f))), {255, 0, 0}));
    std::remove(path.c_str());
}

TEST_F(SdlBackendTest, LinksOtherThanWebAddressesAreRefused) {
    Log::Clear();
    // An app store scheme, a local file and a bare command line: none begins with a web scheme.
    for (const char* url : {"market://search?q=zumlo", "file:///etc/passwd", "xterm -e sh"}) {
        backend->OpenURL(url);
        EXPECT_TRUE(Log::Contains(std::string("Refused to open link: ") + url)) << url;
    }
    // A refused link is not recorded as opened either.
    EXPECT_TRUE(backend->lastOpenedURL().empty());
}

TEST_F(SdlBackendTest, TheScreenStaysAwakeOnlyWhileTheGameAsks) {
    // The setting is static and would carry over into later tests, so it is restored at the end.
    const int saved = Screen::sleepTimeout;
    Screen::sleepTimeout = 0;
    backend->Present(testing::SquareAndLabel(), false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    Screen::sleepTimeout = Screen::NeverSleep;
    // The picture is unchanged and not forced, so the setting has to be applied even when Present
    // has nothing to draw.
    backend->Present(testing::SquareAndLabel(), false);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Screen::sleepTimeout = saved;
}

TEST_F(SdlBackendTest, ASharedTextGoesToTheClipboard) {
    ShareAction::TakeOutcome();
    backend->ShareText("Zumlo", "Awesome Puzzle game. Try it! https://example.com/?id=1");
    EXPECT_EQ(ShareAction::TakeOutcome(), ShareOutcome::Copied);
    char* text = SDL_GetClipboardText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Awesome Puzzle game. Try it! https://example.com/?id=1");
    SDL_free(text);
}

TEST_F(SdlBackendTest, DrivesTheEngineWithWindowInput) {
    Engine engine(*backend);
    engine.Step();
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 80);
    // Each event is pushed before the Step that should see it, as button down and button up are
    // asked about straight after that Step.
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 100);
    // The window is 480 high, so 480 - 80 = 400.
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 400);
    PushMouse(SDL_MOUSEBUTTONUP, 100, 80);
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine.Step();
    // The quit event only raises a flag; Step still returns normally and leaves the caller to
    // stop.
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_GE(backend->framesPresented(), 1);
}

// Before its first picture a window does not ask the window system for events (its own start-up reports wait
// for the next frame), but what is already queued, a quit among them, is taken in that first frame.
TEST_F(SdlBackendTest, TheFirstFrameTakesTheEventsAlreadyQueued) {
    ASSERT_EQ(backend->framesPresented(), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    FrameInput in;
    backend->PollInput(in);
    EXPECT_TRUE(in.quit);
}

// The window's least size is set once the start-up is over (nobody can resize a window before its first picture).
TEST_F(SdlBackendTest, TheWindowGetsItsLeastSizeWhenTheStartUpIsOver) {
    SDL_Window* window = nullptr;  // this test's window: the newest there is
    for (Uint32 id = 1; id < 10000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) window = w;
    ASSERT_NE(window, nullptr);
    backend->StartupOver();
    int w = 0, h = 0;
    SDL_GetWindowMinimumSize(window, &w, &h);
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 160);
}

}  // namespace
}  // namespace zumlo
