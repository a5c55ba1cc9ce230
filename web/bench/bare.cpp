// The smallest SDL2 page built the way the game is: a window, the opengles2 renderer, one cleared frame per
// animation frame. The figures compare the game's start-up and frame rate with it.
#include <SDL2/SDL.h>
#include <emscripten.h>

namespace {
SDL_Renderer* renderer = nullptr;
int frames = 0;

void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 27, 31, 46, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    ++frames;
    EM_ASM(
        {
            if (!Module.zumloFirstFrame) Module.zumloFirstFrame = performance.now();
            Module.zumloPresented = $0;
        },
        frames);
}
}  // namespace

int main(int argc, char** argv) {
    int w = 390, h = 844;
    if (argc > 1) SDL_sscanf(argv[1], "%dx%d", &w, &h);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return 1;
    emscripten_set_main_loop(&Frame, 0, 0);
    return 0;
}
