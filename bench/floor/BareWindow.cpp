// The floor of a window: SDL2 opens a window with the software renderer, clears and shows one frame, then
// either leaves at once or waits on events for the given seconds, as an idle window does, and prints the CPU
// time of that wait.
//   zumlo_floor_window [IDLE_SECONDS]
#include <SDL2/SDL.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}
}  // namespace

int main(int argc, char** argv) {
    const double idle = argc > 1 ? std::atof(argv[1]) : 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 24, 26, 33, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const double cpuBefore = CpuSeconds();
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(idle * 1000);
    SDL_Event e;
    while (SDL_GetTicks64() < end) {
        const Uint64 now = SDL_GetTicks64();
        if (SDL_WaitEventTimeout(&e, static_cast<int>(end - now)) && e.type == SDL_QUIT) break;
    }
    if (idle > 0) std::printf("idle cpu %.4f\n", CpuSeconds() - cpuBefore);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
