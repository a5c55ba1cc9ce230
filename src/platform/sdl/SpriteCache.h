#pragma once
#include <SDL2/SDL.h>

#include <string>
#include <vector>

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

// The fully covered pixels of one row: [first, last], empty when first > last.
struct CoveredRun {
    int first = 1, last = 0;
};

// Paints `shape` into w x h ARGB pixels (alpha is the coverage), its centre at (ox, oy) pixels from the top-left
// corner (y down), turned by `angleDegrees` counter-clockwise and shaded by `ramp` along its local y. Every
// pixel is written (uncovered ones as 0). `runs`, when given, gets each row's fully covered run (h of them).
void RasterizeSprite(const SpriteShape& shape, const Ramp& ramp, float ox, float oy, float angleDegrees, int w, int h,
                     Uint32* pixels, CoveredRun* runs = nullptr);

// The largest upright rectangle of fully covered pixels (found from row `middle` outwards) given each row's run;
// empty when row `middle` has none. The covered part of a convex outline is convex, so each row's is one run.
SDL_Rect LargestCoveredRect(const CoveredRun* runs, int rows, int middle);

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
    // The screen pixels Draw would write opaque (neither blended nor tinted) for this sprite, making its texture
    // if need be; empty when there are none.
    SDL_Rect Opaque(const SpriteShape& shape, const Ramp* ramp, SDL_Color color, float cx, float cy,
                    float angleDegrees);
    // Draw leaves out these screen pixels, which something drawn later writes opaque anyway (nullptr: nothing).
    void SetHidden(const SDL_Rect* hidden) {
        hasHidden_ = hidden && hidden->w > 0 && hidden->h > 0;
        if (hasHidden_) hidden_ = *hidden;
    }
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
    // Where a sprite drawn as asked is found: its entry (made if need be) and the screen pixel of its texture's
    // top-left corner; also whether it is tinted and the alpha in its texture.
    struct Found {
        Entry* entry = nullptr;
        int dx = 0, dy = 0;
        bool tinted = false;
        Uint8 baked = 255;
    };
    Found Find(const SpriteShape& asked, const Ramp* ramp, SDL_Color color, float cx, float cy, float angleDegrees);
    Entry* Make(const std::string& key, const SpriteShape& shape, const Ramp* ramp, float phaseX, float phaseY,
                float angleDegrees, Uint8 alpha);
    // Copies the sprite's pixels (x, y, w, h) to (dx + x, dy + y).
    void Copy(const Entry& e, int x, int y, int w, int h, int dx, int dy);
    // A copy of `src` to `dst` (the same size), and a fill, each leaving out the hidden pixels.
    void Put(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);
    void Fill(const SDL_Rect& rect);

    SDL_Renderer* renderer_;
    size_t stripFromBytes_;
    FrameBound bound_;
    LruCache<Entry> cache_;
    size_t made_ = 0;
    bool tintFlat_ = false;
    bool bakeAlpha_ = false;
    bool dry_ = false;
    bool hasHidden_ = false;
    SDL_Rect hidden_{0, 0, 0, 0};
    std::string key_;
    std::vector<CoveredRun> runs_;
    std::vector<Uint32> pixels_;
};

}  // namespace zumlo::sdl
