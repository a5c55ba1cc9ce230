// The floor of drawing a game frame: a Zumlo-like picture (a 6 x 6 board of cells, tiles with their numbers,
// sums, a score, a tray and a shape being carried across) made from textures drawn once, redrawn at 60 frames
// a second with the software renderer for the given seconds. Prints the frames shown and the CPU they took.
//   zumlo_floor_frames SECONDS FONT_FILE
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// User plus system time of the whole process, in seconds. Only the difference between two calls is
// of use, as the total includes start-up.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// A rounded square with a one-pixel soft edge.
SDL_Texture* Rounded(SDL_Renderer* r, int size, float radius, SDL_Color c) {
    // Each pixel's alpha comes from its signed distance d to the outline, negative inside. The
    // half-extent h stops one pixel short of the texture's edge: for size 78 and radius 14, the
    // middle row has d = 0.5 and alpha 0 at x = 0, then d = -0.5 and full alpha at x = 1. Partial
    // alpha shows up along the curved corners.
    std::vector<Uint32> px(static_cast<size_t>(size) * size);
    const float h = size * 0.5f - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float qx = std::fabs(x + 0.5f - size * 0.5f) - (h - radius);
            const float qy = std::fabs(y + 0.5f - size * 0.5f) - (h - radius);
            const float d =
                std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            // Packed to match ARGB8888 below. The alpha is the coverage just computed; c.a is not
            // used.
            px[static_cast<size_t>(y) * size + x] =
                (static_cast<Uint32>(a * 255) << 24) | (static_cast<Uint32>(c.r) << 16) | (c.g << 8) | c.b;
        }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    SDL_UpdateTexture(t, nullptr, px.data(), size * 4);
    // Without blending the alpha would be ignored and the corners would come out square.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

struct Text {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

// Renders the text once so that frames only copy it. On failure the texture stays null and the
// size 0; otherwise the size must be read before the surface is freed.
Text Label(SDL_Renderer* r, TTF_Font* font, const std::string& s, SDL_Color c) {
    Text t;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), c);
    if (!surface) return t;
    t.texture = SDL_CreateTextureFromSurface(r, surface);
    t.w = surface->w;
    t.h = surface->h;
    SDL_FreeSurface(surface);
    return t;
}

// Takes the centre of the target, not its corner, and scales the whole texture to w x h.
void Copy(SDL_Renderer* r, SDL_Texture* t, int cx, int cy, int w, int h) {
    const SDL_Rect dst{cx - w / 2, cy - h / 2, w, h};
    SDL_RenderCopy(r, t, nullptr, &dst);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const double seconds = std::atof(argv[1]);
    // Set before the window exists, so that its framebuffer is not shown through 3D acceleration.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_SHOWN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    TTF_Font* big = TTF_OpenFont(argv[2], 60);
    TTF_Font* small = TTF_OpenFont(argv[2], 30);
    if (!r || !big || !small) return 1;

    const int cell = 78, gap = 4;
    SDL_Texture* cellTex = Rounded(r, cell, 14, {43, 49, 73, 255});
    SDL_Texture* tileTex = Rounded(r, cell, 14, {250, 190, 50, 255});
    SDL_Texture* smallTile = Rounded(r, 40, 7, {250, 190, 50, 255});
    // The index is the number shown, so digits[n] reads n.
    std::vector<Text> digits, smallDigits, sums;
    for (int n = 0; n <= 15; ++n) {
        digits.push_back(Label(r, small, std::to_string(n), {30, 30, 40, 255}));
        sums.push_back(Label(r, small, std::to_string(n), {150, 150, 160, 255}));
    }
    for (int n = 0; n <= 6; ++n) smallDigits.push_back(Label(r, small, std::to_string(n), {30, 30, 40, 255}));
    const Text score = Label(r, big, "137", {250, 190, 50, 255});
    // 0 marks an empty cell. Row 0 is the bottom row, because drawing flips it with 5 - row.
    const int board[6][6] = {{3, 3, 0, 0, 0, 0}, {5, 0, 0, 6, 0, 4}, {0, 2, 0, 0, 0, 0},
                             {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}, {6, 0, 0, 0, 0, 5}};

    // The clocks start after the textures are made, so the set-up is not counted.
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    const double cpuStart = CpuSeconds();
    long frames = 0;
    SDL_Event e;
    for (;;) {
        // Events are drained and dropped; only the elapsed time ends the loop.
        while (SDL_PollEvent(&e)) {
        }
        const double t = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
        if (t >= seconds) break;
        SDL_SetRenderDrawColor(r, 24, 26, 33, 255);
        SDL_RenderClear(r);
        // Centre of the first column: 270 - 246 + 41 = 65. The last is at 475, which puts the
        // board's middle at x = 270.
        const int left = 270 - 3 * (cell + gap) + (cell + gap) / 2, top = 250;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 6; ++col) {
                const int cx = left + col * (cell + gap), cy = top + (5 - row) * (cell + gap);
                Copy(r, board[row][col] ? tileTex : cellTex, cx, cy, cell, cell);
                if (board[row][col])
                    Copy(r, digits[board[row][col]].texture, cx, cy, digits[board[row][col]].w,
                         digits[board[row][col]].h);
            }
        for (int i = 0; i < 6; ++i) {
            // Steps through 0, 7, 14, 5, 12, 3, giving labels of one and two digits.
            const Text& s = sums[(i * 7) % 16];
            Copy(r, s.texture, left + i * (cell + gap), top - 60, s.w, s.h);
            Copy(r, s.texture, left + 6 * (cell + gap), top + i * (cell + gap), s.w, s.h);
        }
        Copy(r, score.texture, 270, 120, score.w, score.h);
        for (int slot = 0; slot < 3; ++slot)
            for (int k = 0; k < 3; ++k) {
                const int cx = 130 + slot * 140 + k * 42, cy = 820;
                Copy(r, smallTile, cx, cy, 40, 40);
                // These labels use the same 30-point font as the board's, so they are halved to
                // suit the 40-pixel squares.
                Copy(r, smallDigits[k + 1].texture, cx, cy, smallDigits[k + 1].w / 2, smallDigits[k + 1].h / 2);
            }
        // The carried shape sweeps across the board, so every frame differs.
        const int carriedX = 100 + static_cast<int>(std::fmod(t * 200.0, 340.0)), carriedY = 500;
        // Drawn last, so it lies over the board. Its place follows time, not the frame count: 200
        // pixels a second, wrapping every 1.7 s, so t = 2 gives x = 160.
        for (int k = 0; k < 3; ++k) {
            Copy(r, tileTex, carriedX + k * (cell + gap), carriedY, cell, cell);
            Copy(r, digits[k + 2].texture, carriedX + k * (cell + gap), carriedY, digits[k + 2].w, digits[k + 2].h);
        }
        SDL_RenderPresent(r);
        ++frames;
        // Due times count from the start, not from the previous frame, so small delays do not add
        // up, and a late run skips the sleep until it has caught up. After frame 3 the next is due
        // at 0.05 s; at 0.0425 s the sleep is 7 ms, rounded down. The test also keeps a negative
        // wait out of the unsigned cast.
        const double next = static_cast<double>(frames) / 60.0;
        const double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000));
    }
    // Read before the clean-up, so closing down is not counted. The sleeps lengthen wall but add
    // next to nothing to cpu.
    const double cpu = CpuSeconds() - cpuStart;
    const double wall = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
    std::printf("frames %ld cpu %.4f wall %.3f\n", frames, cpu, wall);
    // Fonts have to be closed while SDL_ttf is still running.
    TTF_CloseFont(big);
    TTF_CloseFont(small);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
