#include <SDL2/SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/GameRunner.h"
#include "app/LogSetup.h"
#include "app/Options.h"
#include "app/Script.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlBackend.h"

using namespace zumlo;

namespace {

// "" and why when the platform has no folder for the game's data. On Linux the folder is found here rather than
// by SDL, which makes every missing folder from the root down and takes a relative XDG_DATA_HOME.
std::string DefaultDataDir(std::string* error) {
#ifdef __linux__
    return PlatformDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
#else
    char* path = SDL_GetPrefPath("Zumlo", "Zumlo");
    if (!path) {
        *error = std::string("cannot make the platform's folder for the game's data: ") + SDL_GetError();
        return "";
    }
    std::string dir = path;
    SDL_free(path);
    return dir;
#endif
}

// Says why the run cannot start, in one line on the console and, for a window, in a message box as well.
int Refuse(const std::string& message, bool window, int status) {
    std::fprintf(stderr, "zumlo: %s\n", message.c_str());
    if (window) {
        std::string sentence = message;
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zumlo", (sentence + ".").c_str(), nullptr);
    }
    return status;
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
    if (opts.version) {
        std::fputs(VersionText(), stdout);
        return 0;
    }

    std::vector<ScriptCommand> script;
    if (!opts.script.empty()) {
        std::string text;
        if (!ReadScriptFile(opts.script, text, &error)) {
            std::fprintf(stderr, "zumlo: %s\n", error.c_str());
            return 2;
        }
        if (!ParseScript(text, script, &error)) {
            std::fprintf(stderr, "zumlo: %s: %s\n", opts.script.c_str(), error.c_str());
            return 2;
        }
    }

    RunnerOptions run = PlayerRun(opts, opts.dataDir.empty() ? DefaultDataDir(&error) : opts.dataDir);
    // Before anything is read or written: one running game per data folder, and never a folder by guess.
    if (run.dataDir.empty()) return Refuse(error, !opts.headless, 2);
    switch (OpenDataFolder(run.dataDir, &error)) {
        case DataFolderState::Ready: break;
        case DataFolderState::Unusable: return Refuse(error, !opts.headless, 2);
        case DataFolderState::InUse: return Refuse(error, !opts.headless, 1);
    }

    StartLog(opts.verbose);  // before the window, so that its start-up lines reach the file too
    std::unique_ptr<GameRunner> game;
    if (opts.headless) {
        game = std::make_unique<GameRunner>(run);
    } else {
        SdlBackendOptions window;
        window.width = opts.width;
        window.height = opts.height;
        window.icon = DefaultIconPath();
        window.appId = ZUMLO_APP_ID;
        auto frontEnd = SdlBackend::Create(window, &error);
        if (!frontEnd) {
            std::fprintf(stderr, "zumlo: cannot open the window: %s (use --headless to run without one)\n",
                         error.c_str());
            return 1;
        }
        game = std::make_unique<GameRunner>(run, std::move(frontEnd));
    }
    OpenLogFile(game->dataDir());

    // A script ends the run when it ends; without one, a window plays until closed and a headless run for
    // --seconds of game time.
    int failedLines = 0;
    if (!script.empty()) {
        RunScript(*game, script, &failedLines);
    } else if (opts.headless) {
        game->Wait(opts.seconds);
    } else {
        while (!game->engine().quitRequested()) game->Step();
    }

    // A script that could not do every line has not checked what it meant to: the run says so by its status.
    int status = failedLines > 0 ? 1 : 0;
    if (!opts.screenshot.empty() && !game->Screenshot(opts.screenshot)) {
        std::fprintf(stderr, "zumlo: could not write the screenshot %s\n", opts.screenshot.c_str());
        status = 1;
    }
    if (!opts.dumpState.empty() && !WriteStateDump(*game, opts.dumpState, &error)) {
        std::fprintf(stderr, "zumlo: could not write %s: %s\n", opts.dumpState.c_str(), error.c_str());
        status = 1;
    }
    // Nothing is left to hear or see: the process ends without waiting for the sound device or the window to close.
    if (auto* window = dynamic_cast<SdlBackend*>(&game->frontEnd())) window->LeaveOpenForExit();
    return status;
}
