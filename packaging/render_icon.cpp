// Draws the game's icon (an SVG) as a square PNG of the given size, with the same renderer the window uses
// for its own icon, so the launcher and the window show the same picture.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon ICON.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "render_icon: size %s is not from 16 to 4096\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!icon) {
        std::fprintf(stderr, "render_icon: cannot draw %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    const int status = IMG_SavePNG(icon, argv[3]) == 0 ? 0 : 1;
    if (status != 0) std::fprintf(stderr, "render_icon: cannot write %s: %s\n", argv[3], SDL_GetError());
    SDL_FreeSurface(icon);
    return status;
}
