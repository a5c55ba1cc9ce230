#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>

#include "platform/audio/ClipMaker.h"
#include "platform/core/Log.h"
#include "platform/device/Share.h"
#include "platform/sdl/FramePacing.h"
#include "platform/sdl/LinkPolicy.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlDraw.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/ViewMapping.h"
#include "platform/ui/Camera.h"

namespace zumlo {

namespace {

double Now() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

// The GL driver's own name for itself, with the renderer's context current; for other accelerated
// renderers (Direct3D, Metal) their SDL name.
std::string GpuRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
    const std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return (info.flags & SDL_RENDERER_SOFTWARE) ? "" : name;
    using GetString = const unsigned char* (*)(unsigned);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = glGetString ? glGetString(0x1F01 /* GL_RENDERER */) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

void SdlHaptics::Open() {
    if (subsystem_) return;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (!subsystem_ || SDL_NumHaptics() <= 0) return;
    SDL_Haptic* h = SDL_HapticOpen(0);
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
        haptic_ = h;
        return;
    }
    if (h) SDL_HapticClose(h);
}

SdlHaptics::~SdlHaptics() {
    if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Vibrate(int milliseconds, int amplitude) {
    if (!haptic_ || milliseconds <= 0) return;
    const float strength = static_cast<float>(std::clamp(amplitude, 1, 255)) / 255.0f;
    SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), strength,
                         static_cast<Uint32>(std::min(milliseconds, 5000)));
}

// ---------------------------------------------------------------------------------------------------------------

struct SdlBackend::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;
    std::unique_ptr<SdlDraw> draw;
    std::unique_ptr<OffscreenRenderer> offscreen;
    std::unique_ptr<SdlAudioDevice> audio;
    std::unique_ptr<SdlHaptics> haptics;

    sdl::InputTranslator input{0, 0};
    std::deque<SDL_Event> taken;  // events the idle wait took off SDL's queue, for the next PollInput
    sdl::FrameClock clock;
    double frameStart = 0;  // when the current frame was due by the pace
    double timeRead = 0;    // when the current frame read the game's time
    // The pace's wait before the next frame, slept when that frame starts: a run that ends after this frame
    // (a quit, a script's last command) leaves at once.
    double sleepUntil = 0;
    bool redraw = true;
    bool screenSaverOff = false;
    int64_t presented = 0;
    std::string icon;  // set once the start-up is over
    std::string lastURL;
    bool leaveForExit = false;

    ~State() {
        ClipMaker::SetOnMade(nullptr);
        if (draw) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "Sprite textures: %.1f MB in %zu, %zu made; label textures: %.1f MB in %zu, %zu made",
                          draw->sprites().bytes() / 1048576.0, draw->sprites().textures(), draw->sprites().made(),
                          draw->text().bytes() / 1048576.0, draw->text().textures(), draw->text().made());
            Log::Write(line);
        }
        draw.reset();  // its textures belong to the renderer
        offscreen.reset();
        audio.reset();
        haptics.reset();
        // The process is ending: the window system takes the window away as its connection closes. Taking it
        // down first (round trips to the window system) only keeps it on the screen longer.
        if (leaveForExit) return;
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void Handle(const SDL_Event& e, FrameInput& out) {
        const unsigned needs = input.Translate(e, out);
        if (needs & sdl::kRedraw) redraw = true;
        if (needs & sdl::kDeviceReset) {
            draw.reset();
            draw = std::make_unique<SdlDraw>(renderer);
        }
        if (needs & sdl::kResized) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            input.SetWindowSize(w, h);
        }
    }
};

namespace {

// SDL_RENDER_DRIVER picks the renderer when it is set. Otherwise a machine without a GPU device gets the software
// renderer without loading any GL; one with a GPU device gets the accelerated renderer unless its GL driver turns
// out to rasterise in software.
sdl::RendererChoice OpenRendererFor(SDL_Window* window, Uint32 vsync, SDL_Renderer*& renderer) {
    const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
    const bool gpu = sdl::HasGpuDevice();
    sdl::RendererChoice choice = sdl::ChooseRenderer(asked, gpu, "");
    if (choice.path == sdl::RenderPath::AsTheEnvironmentSays) {
        renderer = SDL_CreateRenderer(window, -1, vsync);
    } else if (gpu) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
        choice = sdl::ChooseRenderer(nullptr, true, renderer ? GpuRendererName(renderer) : "");
        if (choice.path == sdl::RenderPath::Software && renderer) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, vsync);
    return choice;
}

void SetWindowIcon(SDL_Window* window, const std::string& path) {
    std::string why;
    SDL_Surface* icon = sdl::LoadPng(path, 1024, &why);
    if (!icon) {
        Log::Write("No window icon: " + path + ": " + why);
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // The first click on a window in the background is a move in the game, as a tap would be on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The software renderer shows its frames through the window's own surface, not through a GL context
    // (which, on a machine without a GPU, pulls in a whole software GL). SDL_FRAMEBUFFER_ACCELERATION in the
    // environment still chooses otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!options.appId.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL video is not available");
    auto state = std::make_unique<State>();  // from here on it shuts video down again on failure
    // With no display it can reach, SDL falls back on its offscreen driver, and a game nobody can see would
    // play on. Asked for by name (SDL_VIDEODRIVER), a driver that shows nothing is used as asked.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && !(asked && *asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        if (error)
            *error = std::string("there is no display to show it on (SDL could start only its \"") + driver +
                     "\" video driver)";
        return nullptr;
    }

    SdlBackendOptions opts = options;
    if (opts.width <= 0 || opts.height <= 0 || opts.width > 16384 || opts.height > 16384) {
        Log::Warn("Window size " + std::to_string(opts.width) + "x" + std::to_string(opts.height) +
                  " is not usable; using 540x960");
        opts.width = 540;
        opts.height = 960;
    }
    // A portrait window taller than a laptop's screen would open with its bottom (the tray) cut off.
    SDL_Rect usable{};
    if (opts.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const sdl::WindowSize fit = sdl::FitWindow(opts.width, opts.height, usable.w, usable.h);
        if (fit.width != opts.width || fit.height != opts.height) {
            Log::Write("Window " + std::to_string(opts.width) + "x" + std::to_string(opts.height) + " shrunk to " +
                       std::to_string(fit.width) + "x" + std::to_string(fit.height) + " to fit the display");
            opts.width = fit.width;
            opts.height = fit.height;
        }
    }
    if (opts.openGlWindow) {
        // SDL's renderer draws in two dimensions only: no depth or stencil buffer, which at a phone's
        // resolution would be megabytes allocated and cleared with the window.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN |
                         (opts.openGlWindow ? SDL_WINDOW_OPENGL : 0);
    state->window = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width,
                                     opts.height, flags);
    if (!state->window) return fail("SDL could not create the window");
    state->icon = opts.icon;

    const Uint32 vsync = opts.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    const sdl::RendererChoice choice = OpenRendererFor(state->window, vsync, state->renderer);
    if (!state->renderer) return fail("SDL could not create a renderer");
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(state->renderer, &info) == 0 && info.name) state->rendererName = info.name;
    state->draw = std::make_unique<SdlDraw>(state->renderer);

    int w = 0, h = 0;
    SDL_GetWindowSize(state->window, &w, &h);
    state->input.SetWindowSize(w > 0 ? w : opts.width, h > 0 ? h : opts.height);
    // No text entry in this game; on some desktops an active one brings up an input method window.
    SDL_StopTextInput();

    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(state->renderer, &dw, &dh);
    Log::Write("Window " + std::to_string(state->input.windowWidth()) + "x" +
               std::to_string(state->input.windowHeight()) + ", " + std::to_string(dw) + "x" + std::to_string(dh) +
               " pixels, renderer " + state->rendererName + " (" + choice.reason + ")");

    state->audio = std::make_unique<SdlAudioDevice>();
    // A sound that waits for its clip starts on the frame after the clip is made, even in an idle window.
    SdlAudioDevice* audio = state->audio.get();
    ClipMaker::SetOnMade([audio] {
        if (!audio->waiting()) return;
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
    state->haptics = std::make_unique<SdlHaptics>();
    // SDL turns the screen saver off by default; the game says whether it wants that (Screen::sleepTimeout).
    state->screenSaverOff = !SDL_IsScreenSaverEnabled();
    state->clock.Reset(Now());
    state->frameStart = Now();
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(state)));
}

SdlBackend::SdlBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}
SdlBackend::~SdlBackend() = default;

int SdlBackend::screenWidth() const { return state_->input.windowWidth(); }
int SdlBackend::screenHeight() const { return state_->input.windowHeight(); }

int SdlBackend::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(state_->renderer, &w, &h);
    return w;
}

int SdlBackend::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(state_->renderer, &w, &h);
    return h;
}

int64_t SdlBackend::framesPresented() const { return state_->presented; }
const std::string& SdlBackend::lastOpenedURL() const { return state_->lastURL; }
const std::string& SdlBackend::rendererName() const { return state_->rendererName; }
SdlAudioDevice& SdlBackend::sdlAudio() { return *state_->audio; }
AudioDevice& SdlBackend::audio() { return *state_->audio; }
HapticDevice& SdlBackend::haptics() { return *state_->haptics; }

void SdlBackend::PollInput(FrameInput& out) {
    State& s = *state_;
    if (s.sleepUntil > 0) {
        const double left = s.sleepUntil - Now();
        s.sleepUntil = 0;
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    out = FrameInput{};
    while (!s.taken.empty()) {
        const SDL_Event e = s.taken.front();
        s.taken.pop_front();
        s.Handle(e, out);
    }
    SDL_Event e;
    if (s.presented > 0) {
        while (SDL_PollEvent(&e)) s.Handle(e, out);
    } else {
        // Nobody has seen the window before its first picture: that frame takes what is already queued and leaves
        // asking the window system (round trips for the window's own start-up events) to the next one.
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) s.Handle(e, out);
    }
    s.audio->Update();
}

float SdlBackend::FrameDelta() {
    state_->timeRead = Now();
    return static_cast<float>(state_->clock.Advance(state_->timeRead));
}

void SdlBackend::LeaveOpenForExit() {
    state_->audio->LeaveOpenForExit();
    state_->leaveForExit = true;
}

void SdlBackend::StartupOver() {
    State& s = *state_;
    // Nobody can have resized the window yet: its least size (a round trip to the window system) can wait too.
    SDL_SetWindowMinimumSize(s.window, 90, 160);
    if (!s.icon.empty()) SetWindowIcon(s.window, s.icon);
    s.icon.clear();
    s.haptics->Open();
    ClipMaker::StartWorker();
}

void SdlBackend::Present(const DrawList& frame, bool changed) {
    State& s = *state_;
    const bool keepAwake = Screen::sleepTimeout == Screen::NeverSleep;
    if (keepAwake != s.screenSaverOff) {
        keepAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        s.screenSaverOff = keepAwake;
    }
    if (!changed && !s.redraw) return;
    // Nobody sees a minimised window: draw it when it comes back (restoring it asks for a redraw anyway).
    if (SDL_GetWindowFlags(s.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
        s.redraw = true;
        return;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(s.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;  // minimised
    s.draw->Draw(frame, w, h);
    SDL_RenderPresent(s.renderer);
    s.redraw = false;
    ++s.presented;
}

bool SdlBackend::Prepare(const DrawList& frame, double seconds) {
    State& s = *state_;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(s.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return true;  // nothing to draw on
    return s.draw->Prepare(frame, w, h, seconds);
}

void SdlBackend::WaitForNextFrame(int targetFrameRate, bool idle, double wakeAfter) {
    State& s = *state_;
    const double period = 1.0 / (targetFrameRate > 0 ? std::min(targetFrameRate, 1000) : 60);
    const double now = Now();
    const sdl::PaceDecision d = sdl::DecidePace(now - s.frameStart, now - s.timeRead, targetFrameRate, idle, wakeAfter);
    // Slept to the microsecond and counted from when the frame was due, not from when the sleep ended, so the
    // frames come at the full rate rather than a little under it.
    if (d.sleepSeconds > 0 && d.waitForEventSeconds <= 0)
        s.sleepUntil = now + d.sleepSeconds;
    else if (d.sleepSeconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(d.sleepSeconds));
    if (d.waitForEventSeconds > 0) {
        const double before = Now();
        SDL_Event e;
        const bool woken =
            std::isinf(d.waitForEventSeconds)
                ? SDL_WaitEvent(&e) != 0
                : SDL_WaitEventTimeout(&e,
                                       static_cast<int>(std::min(std::ceil(d.waitForEventSeconds * 1000.0), 1e9))) != 0;
        if (woken) s.taken.push_back(e);
        s.clock.NoteIdleSleep(Now() - before);
        s.frameStart = Now();
        return;
    }
    s.frameStart += period;
    const double after = std::max(Now(), s.sleepUntil);
    if (after - s.frameStart > period || s.frameStart > after) s.frameStart = after;  // fell behind: count afresh
}

bool SdlBackend::SaveScreenshot(const DrawList& frame, const std::string& pngPath) {
    State& s = *state_;
    if (!s.offscreen) s.offscreen = std::make_unique<OffscreenRenderer>();
    std::string error;
    if (!s.offscreen->SavePng(frame, screenWidth(), screenHeight(), pngPath, &error)) {
        Log::Warn("Screenshot failed: " + error);
        return false;
    }
    return true;
}

void SdlBackend::OpenURL(const std::string& asked) {
    const std::string url = sdl::DesktopLink(asked);
    if (!sdl::IsOpenableURL(url)) {
        Log::Warn("Refused to open link: " + sdl::LoggableURL(asked));
        return;
    }
    state_->lastURL = url;
    Log::Write("Open URL " + url);
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warn(std::string("Cannot open link: ") + SDL_GetError());
}

// A desktop has no share sheet: the text goes to the clipboard, where the player can paste it anywhere.
void SdlBackend::ShareText(const std::string&, const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warn(std::string("Clipboard unavailable: ") + SDL_GetError());
        ShareAction::ReportOutcome(ShareOutcome::Failed);
        return;
    }
    ShareAction::ReportOutcome(ShareOutcome::Copied);
}

}  // namespace zumlo
