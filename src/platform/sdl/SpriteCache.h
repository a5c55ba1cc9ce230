#pragma once
#include "platform/sdl/SdlApi.h"

#include <string>

#include "platform/sdl/LruCache.h"
#include "platform/sdl/Mesh.h"
#include "platform/sdl/TextCache.h"

namespace zumlo::sdl {

// The outline of a sprite in its own frame (pixels, y up, origin at its centre).
struct SpriteShape {
    enum class Kind { RoundedRect, Ellipse, Capsule };
    Kind kind = Kind::RoundedRect;
    float width = 0, height = 0;  // RoundedRect, Ellipse: the whole size
    float radius = 0;             // RoundedRect: corners; Capsule: the half thickness
    Vec2 a, b;                    // Capsule: the two end centres
};

// Signed distance in pixels from the outline (negative inside).
float SpriteDistance(const SpriteShape& shape, Vec2 p);

// Paints `shape` into w x h ARGB pixels (alpha is the coverage), its centre at (ox, oy) pixels from the top-left
// corner (y down), turned by `angleDegrees` counter-clockwise and shaded by `ramp` along its local y.
void RasterizeSprite(const SpriteShape& shape, const Ramp& ramp, float ox, float oy, float angleDegrees, int w, int h,
                     Uint32* pixels);

// Each distinct sprite (outline, size, turn, where it falls within a pixel and, for shaded faces, its colour)
// is drawn once into a texture; frames then copy textures, with the item's alpha applied as they are copied.
// Opaque middles are copied (or, for flat colours, filled) without blending.
class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer, size_t maxBytes = 4u << 20);
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Draws `shape` centred at (cx, cy) screen pixels, turned by `angleDegrees` counter-clockwise. `ramp` shades
    // the face by local y; nullptr means one flat `color`. False when no texture could be had (too large, or the
    // renderer refused): the caller draws it another way.
    bool Draw(const SpriteShape& shape, const Ramp* ramp, SDL_Color color, float cx, float cy, float angleDegrees);

    size_t bytes() const { return cache_.cost(); }
    size_t textures() const { return cache_.size(); }
    // Textures made since the start: a steady picture makes none.
    size_t made() const { return made_; }

private:
    struct Entry {
        TexturePtr texture;
        int width = 0, height = 0;
        int left = 0, top = 0;        // the centre's whole pixel, from the texture's top-left corner
        SDL_Rect opaque{0, 0, 0, 0};  // fully covered pixels, in texture coordinates (may be empty)
    };
    Entry* Make(const std::string& key, const SpriteShape& shape, const Ramp* ramp, float phaseX, float phaseY,
                float angleDegrees);

    SDL_Renderer* renderer_;
    LruCache<Entry> cache_;
    size_t made_ = 0;
    std::string key_;
};

}  // namespace zumlo::sdl
