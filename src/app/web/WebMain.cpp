// The game in a browser page. The page passes its URL parameters and the canvas size as the same options
// the desktop takes, loads the data folder from IndexedDB, and then the game runs from the page's animation
// frames. window.zumlo (web/zumlo.js) reaches the exported functions below.
#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/Options.h"
#include "app/Script.h"
#include "pieces/ShapeType.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Camera.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebStorage.h"
#include "presentation/GameStats.h"

using namespace zumlo;

namespace {

// A named point of the start-up on the page's performance timeline (the figures read these).
void Mark(const char* name) {
    EM_ASM(
        {
            if (self.performance && performance.mark) performance.mark(UTF8ToString($0));
        },
        name);
}

Options options;
std::string dataDir;
std::unique_ptr<GameRunner> game;
WebBackend* page = nullptr;  // owned by the game
bool stepped = false;
std::unique_ptr<WebBackend> pending;  // the canvas, made while the data folder loads

// The window over the page's canvas. WebGL draws it at the device's full resolution; SDL's software renderer
// fills only part of it at a devicePixelRatio above 1.
bool OpenCanvas() {
    setenv("SDL_RENDER_DRIVER", "opengles2", 0);
    // Naming the driver turns SDL's batching of draw calls off unless asked for: without it every copy of a
    // texture is a WebGL draw of its own, a few hundred in the first frame.
    setenv("SDL_RENDER_BATCHING", "1", 0);
    SdlBackendOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fitToDisplay = false;  // the page sized the canvas to its viewport
    window.openGlWindow = true;
    std::string error;
    auto sdl = SdlBackend::Create(window, &error);
    if (!sdl) {
        std::fprintf(stderr, "zumlo: cannot draw in this page: %s\n", error.c_str());
        EM_ASM(
            {
                if (Module.zumloFailed) Module.zumloFailed(UTF8ToString($0));
            },
            error.c_str());
        return false;
    }
    pending = std::make_unique<WebBackend>(std::move(sdl));
    return true;
}

// The page asks the browser to keep the saved files once the player has something in them to lose: after the
// first move of this visit that has settled.
int tilesAtStart = -1;
void AskToKeepFilesAfterAMove() {
    if (tilesAtStart < 0 || !game->InputAllowed()) return;
    // The game's own count of tiles placed: it changes with each move (from 0 again in a new game).
    const int placed = GameStats::ReadGame().tilesPlaced;
    if (placed <= 0 || placed == tilesAtStart) return;
    tilesAtStart = -1;
    EM_ASM({
        if (Module.zumloPersist) Module.zumloPersist();
    });
}

void Frame() {
    if (!game) return;
    if (game->engine().quitRequested()) {
        emscripten_cancel_main_loop();
        return;
    }
    const bool first = !stepped;
    if (first) Mark("zumlo-first-step");
    game->Step();
    if (first) Mark("zumlo-first-step-done");
    stepped = true;
    AskToKeepFilesAfterAMove();
    web::SyncDataFolder(false);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!game || !page) return EM_FALSE;
    const bool visible = !e->hidden;
    page->SetPageVisible(visible);
    if (!visible) {
        // No animation frames come while hidden: run the frame that tells the game now, and save at once.
        game->Step();
        web::SyncDataFolder(true);
    }
    return EM_FALSE;
}

// Page pixels (origin at the canvas's top left) of a point in layout units.
std::string PagePoint(Vec3 layout) {
    const Vec3 world = game->ctx().uiRoot->transform.TransformPoint(layout);
    Camera* cam = Camera::main();
    if (!cam) return "null";
    const Vec3 px = cam->WorldToScreenPoint(world);
    nlohmann::json at = {{"x", px.x}, {"y", static_cast<float>(Screen::height) - px.y}};
    return at.dump();
}

// Each part of the start-up is a task of its own (the scene, the first frame, the slices of its textures), so the
// page keeps answering and the browser can paint between them.
void FirstFrame(void*) {
    if (!stepped) Frame();
    EM_ASM({
        if (Module.zumloReady) Module.zumloReady();
    });
}

void StartGame(void*) {
    Mark("zumlo-start");
    auto front = std::move(pending);
    page = front.get();

    RunnerOptions run = PlayerRun(options, dataDir);
    run.resourcesDir = "/resources";
    run.echoLog = true;
    game = std::make_unique<GameRunner>(run, std::move(front));
    tilesAtStart = GameStats::ReadGame().tilesPlaced;
    Mark("zumlo-scene-built");

    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    emscripten_set_main_loop(&Frame, 0, 0);
    // The first frame comes in the next task rather than on the next animation frame, so that it is ready by then.
    emscripten_async_call(&FirstFrame, nullptr, 0);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void zumlo_start() {
    static bool asked = false;
    if (game || !pending || asked) return;
    asked = true;
    emscripten_async_call(&StartGame, nullptr, 0);
}

// The same JSON as --dump-state. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zumlo_state() {
    static std::string text;
    text = game ? game->DumpState().dump() : std::string("null");
    return text.c_str();
}

// Where a shown button ("button NAME-OR-TEXT"), a board cell ("cell ROW COL") or a tray shape ("tray SLOT")
// is on the page, as {"x", "y"} in CSS pixels from the canvas's top left; "null" when it is not there.
EMSCRIPTEN_KEEPALIVE const char* zumlo_locate(const char* what) {
    static std::string text;
    text = "null";
    if (!game || !what) return text.c_str();
    const std::string w = what;
    if (w.rfind("button ", 0) == 0) {
        if (GameObject* b = game->FindButton(w.substr(7))) text = PagePoint(game->UIPosition(b));
    } else if (int row = 0, col = 0; std::sscanf(what, "cell %d %d", &row, &col) == 2) {
        if (row >= 0 && col >= 0 && row < 6 && col < 6) text = PagePoint(game->CellUIPosition(row, col));
    } else if (int slot = 0; std::sscanf(what, "tray %d", &slot) == 1) {
        if (GameObject* s = game->TrayShape(slot)) text = PagePoint(game->UIPosition(s));
    }
    return text.c_str();
}

// The cells each shape kind covers, in tile order: [[{"row", "col"}, ...], ...] by kind value.
EMSCRIPTEN_KEEPALIVE const char* zumlo_footprints() {
    static std::string text;
    nlohmann::json kinds = nlohmann::json::array();
    for (int k = 0; k < kShapeTypeCount; ++k) {
        nlohmann::json cells = nlohmann::json::array();
        for (const ShapeCell& c : ShapeCells(static_cast<ShapeType>(k)))
            cells.push_back({{"row", c.row}, {"col", c.col}});
        kinds.push_back(cells);
    }
    text = kinds.dump();
    return text.c_str();
}

// Plays script lines (the commands of --script) at once, on the fixed clock of a headless run. Returns ""
// when they ran, or what is wrong with them (then none ran).
EMSCRIPTEN_KEEPALIVE const char* zumlo_script(const char* source) {
    static std::string result;
    if (!game || !page) {
        result = "the game has not started yet";
        return result.c_str();
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!ParseScript(source ? source : "", commands, &error)) {
        result = error;
        return result.c_str();
    }
    page->SetScripted(true);
    const bool quit = RunScript(*game, commands);
    page->SetScripted(false);
    AskToKeepFilesAfterAMove();
    web::SyncDataFolder(false);
    if (quit) emscripten_cancel_main_loop();
    result.clear();
    return result.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    Mark("zumlo-main");
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, &error)) {
        std::fprintf(stderr, "zumlo: %s\n", error.c_str());
        // The options come from the page's link: the page says what is wrong with it, where "Loading…" stood.
        EM_ASM(
            {
                if (Module.zumloBadOption) Module.zumloBadOption(UTF8ToString($0));
            },
            error.c_str());
        return 2;
    }
    Log::SetEcho(true);
    if (!options.dataDir.empty()) {
        dataDir = options.dataDir;
    } else if (char* path = SDL_GetPrefPath("Zumlo", "Zumlo")) {
        dataDir = path;
        SDL_free(path);
    } else {
        dataDir = "/zumlo";
    }
    while (dataDir.size() > 1 && dataDir.back() == '/') dataDir.pop_back();
    web::MountDataFolder(dataDir);  // calls zumlo_start once the folder is loaded
    if (!OpenCanvas()) return 1;
    Mark("zumlo-canvas");
    return 0;
}
