/*
 * Reads a PNG back as plain RGB numbers and supplies a small known frame to draw. A test can draw
 * SquareAndLabel into the path from TempPng, open that as a Picture, check loaded() and then probe
 * points with At and Near or count marked pixels with CountUnlike.
 */
#pragma once
// Reading back the PNGs the front ends write.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/DrawList.h"

namespace zumlo::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Owns its surface and frees it, so it cannot be copied: two owners would free it twice.
class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // Whatever format the PNG has, the pixels become 32-bit ARGB, which the shifts in At
            // rely on.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // Needs a loaded picture and a point inside it; neither is checked here. y counts down from
    // the top.
    Rgb At(int x, int y) const {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond its width.
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
    }
    // Pixels in the rectangle that differ from `background` by more than a little.
    int CountUnlike(Rgb background, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = At(x, y);
                // The three channel differences are added up: 20 off in each makes 60 and does not
                // count, 21 in each does.
                if (std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 60)
                    ++n;
            }
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

inline bool Near(Rgb c, Rgb want, int tolerance = 8) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

// A dark blue page with a red square (0.2 units) at (0.25, 0.5) and a white label "88" at (0, -0.5).
inline DrawList SquareAndLabel() {
    DrawList frame;
    frame.clearColor = {0, 0, 0.5f, 1};
    frame.orthographicSize = 1;
    DrawItem square;
    square.spriteName = "rect";
    square.x = 0.25f;
    square.y = 0.5f;
    square.width = square.height = 0.2f;
    square.color = {1, 0, 0, 1};
    frame.items.push_back(square);
    DrawItem label;
    label.kind = DrawItem::Kind::Label;
    label.text = "88";
    label.y = -0.5f;
    label.fontSize = 0.2f;
    label.bold = true;
    label.color = {1, 1, 1, 1};
    frame.items.push_back(label);
    return frame;
}

inline std::string TempPng(const std::string& name) {
    // The process id keeps test runs going on at the same time from writing over each other's
    // pictures.
    return (std::filesystem::temp_directory_path() / ("zumlo-frontend-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

}  // namespace zumlo::testing
