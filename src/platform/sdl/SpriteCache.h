#pragma once
#include <SDL2/SDL.h>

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
// corner (y down), turned by `angleDegrees` counter-clockwise and shaded by `ramp` along its local y. Every
// pixel is written (uncovered ones as 0).
void RasterizeSprite(const SpriteShape& shape, const Ramp& ramp, float ox, float oy, float angleDegrees, int w, int h,
                     Uint32* pixels);

// Each distinct sprite (outline, size, turn, where it falls within a pixel and, for shaded faces, its colour)
// is drawn once into a texture; frames then copy textures, with the item's alpha applied as they are copied.
// Opaque middles are copied (or, for flat colours, filled) without blending.
class SpriteCache {
public:
    // Sprites of `stripFromBytes` and more keep their alike middle rows as one strip.
    explicit SpriteCache(SDL_Renderer* renderer, size_t maxBytes = 4u << 20, size_t stripFromBytes = 64u << 10);
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Draws `shape` centred at (cx, cy) screen pixels, turned by `angleDegrees` counter-clockwise. `ramp` shades
    // the face by local y; nullptr means one flat `color`. False when no texture could be had (too large, or the
    // renderer refused): the caller draws it another way.
    bool Draw(const SpriteShape& shape, const Ramp* ramp, SDL_Color color, float cx, float cy, float angleDegrees);

    // Before each frame: the textures kept are bounded by a few times what the frame before drew (a moving
    // piece's sprites at other quarter-pixel places come back), between a floor and `maxBytes`.
    void NewFrame();
    // The most the kept textures may take (sprites grow with the screen's pixels).
    void SetMaxBytes(size_t maxBytes) { bound_.SetCeiling(maxBytes); }
    // Flat sprites made white once and tinted as they are copied, so that one texture serves every colour of
    // an outline (a button and its shadow). For renderers that tint for nothing, as a GPU does; SDL's software
    // renderer copies a tinted texture through its slow general blitter, so there each colour keeps its own.
    void SetTintFlat(bool tint) { tintFlat_ = tint; }
    // Translucent sprites made with their alpha in the texture, for the same reason: the software renderer's
    // blend with an alpha applied as it copies is as slow. A fade makes a texture a step, which costs less than
    // one such copy.
    void SetBakeAlpha(bool bake) { bakeAlpha_ = bake; }
    // While dry, Draw makes and keeps the texture but copies nothing.
    void SetDry(bool dry) { dry_ = dry; }
    size_t maxBytes() const { return bound_.ceiling(); }

    size_t bytes() const { return cache_.cost(); }
    size_t textures() const { return cache_.size(); }
    // Textures made since the start: a steady picture makes none.
    size_t made() const { return made_; }

private:
    struct Entry {
        TexturePtr texture;
        int width = 0, height = 0;
        int left = 0, top = 0;        // the centre's whole pixel, from the texture's top-left corner
        SDL_Rect opaque{0, 0, 0, 0};  // fully covered pixels, in the sprite's coordinates (may be empty)
        // Rows [repeatFrom, repeatFrom + repeatRows) of the sprite are all alike; the texture keeps a strip of
        // them (0: every row is in the texture as it is).
        int repeatFrom = 0, repeatRows = 0;
        // With a strip: the columns left and right of the opaque middle, side by side, for its rows, so that an
        // opaque copy still takes one copy a side.
        TexturePtr sides;
        size_t bytes = 0;  // of the texture
        size_t frame = 0;  // the last frame that drew it
    };
    Entry* Make(const std::string& key, const SpriteShape& shape, const Ramp* ramp, float phaseX, float phaseY,
                float angleDegrees, Uint8 alpha);
    // Copies the sprite's pixels (x, y, w, h) to (dx + x, dy + y).
    void Copy(const Entry& e, int x, int y, int w, int h, int dx, int dy);

    SDL_Renderer* renderer_;
    size_t stripFromBytes_;
    FrameBound bound_;
    LruCache<Entry> cache_;
    size_t made_ = 0;
    bool tintFlat_ = false;
    bool bakeAlpha_ = false;
    bool dry_ = false;
    std::string key_;
};

}  // namespace zumlo::sdl
