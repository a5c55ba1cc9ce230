#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/Options.h"
#include "app/Script.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlBackend.h"

using namespace zumlo;

namespace {

std::string DefaultDataDir() {
    char* path = SDL_GetPrefPath("Zumlo", "Zumlo");
    if (!path) return ".";
    std::string dir = path;
    SDL_free(path);
    return dir;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opts;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), opts, &error)) {
        std::fprintf(stderr, "zumlo: %s (try --help)\n", error.c_str());
        return 2;
    }
    if (opts.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }

    std::vector<ScriptCommand> script;
    if (!opts.script.empty()) {
        std::string text;
        if (!ReadFile(opts.script, text)) {
            std::fprintf(stderr, "zumlo: cannot read the script %s\n", opts.script.c_str());
            return 2;
        }
        if (!ParseScript(text, script, &error)) {
            std::fprintf(stderr, "zumlo: %s: %s\n", opts.script.c_str(), error.c_str());
            return 2;
        }
    }

    RunnerOptions run;
    run.dataDir = opts.dataDir.empty() ? DefaultDataDir() : opts.dataDir;
    run.seed =
        opts.seedGiven ? opts.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    run.width = opts.width;
    run.height = opts.height;
    run.tutorialDone = false;  // a real run keeps what the player's preferences say
    run.consentAnswered = false;
    run.countryLookupUrl = opts.countryLookup;  // "" = the settings asset's address
    run.echoLog = true;

    Log::SetEcho(true);  // the window's own start-up lines too
    std::unique_ptr<GameRunner> game;
    if (opts.headless) {
        game = std::make_unique<GameRunner>(run);
    } else {
        SdlBackendOptions window;
        window.width = opts.width;
        window.height = opts.height;
        auto frontEnd = SdlBackend::Create(window, &error);
        if (!frontEnd) {
            std::fprintf(stderr, "zumlo: cannot open the window: %s (use --headless to run without one)\n",
                         error.c_str());
            return 1;
        }
        game = std::make_unique<GameRunner>(run, std::move(frontEnd));
    }

    // A script ends the run when it ends; without one, a window plays until closed and a headless run for
    // --seconds of game time.
    if (!script.empty()) {
        RunScript(*game, script);
    } else if (opts.headless) {
        game->Wait(opts.seconds);
    } else {
        while (!game->engine().quitRequested()) game->Step();
    }

    int status = 0;
    if (!opts.screenshot.empty() && !game->Screenshot(opts.screenshot)) {
        std::fprintf(stderr, "zumlo: could not write the screenshot %s\n", opts.screenshot.c_str());
        status = 1;
    }
    if (!opts.dumpState.empty()) {
        std::ofstream f(opts.dumpState, std::ios::binary);
        f << game->DumpState().dump(2) << "\n";
        if (!f) {
            std::fprintf(stderr, "zumlo: could not write %s\n", opts.dumpState.c_str());
            status = 1;
        }
    }
    // Nothing is left to hear: the process ends without waiting for the sound device to close.
    if (auto* window = dynamic_cast<SdlBackend*>(&game->frontEnd())) window->sdlAudio().LeaveOpenForExit();
    return status;
}
