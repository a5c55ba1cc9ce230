// The smallest SDL2 page built the way the game is: a window, the opengles2 renderer, one cleared frame per
// animation frame. The figures compare the game's start-up and frame rate with it. Built with ZUMLO_FAIR it
// makes the game's own choices too: no depth or stencil buffer, no WebGL extensions enabled one by one (a link
// option), and the first frame drawn at once rather than on the next animation frame.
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
            if (!Module.zumloFirstFrame) {
                Module.zumloFirstFrame = performance.now();
                performance.mark('zumlo-first-picture');
            }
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
#ifdef ZUMLO_FAIR
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    constexpr Uint32 kGl = SDL_WINDOW_OPENGL;
#else
    constexpr Uint32 kGl = 0;
#endif
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | kGl);
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return 1;
    emscripten_set_main_loop(&Frame, 0, 0);
#ifdef ZUMLO_FAIR
    Frame();
#endif
    return 0;
}
