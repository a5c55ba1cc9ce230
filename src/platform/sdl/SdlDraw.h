#pragma once
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/LruCache.h"
#include "platform/sdl/Mesh.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/ViewMapping.h"
#include "platform/ui/DrawList.h"

namespace zumlo {

// Draws a DrawList on one SDL_Renderer (a window's or an offscreen software one). Keeps that
// renderer's caches of text and icon textures, so use one SdlDraw per renderer and reuse it.
class SdlDraw {
public:
    explicit SdlDraw(SDL_Renderer* renderer);
    SdlDraw(const SdlDraw&) = delete;
    SdlDraw& operator=(const SdlDraw&) = delete;

    // Clears to the frame's colour and draws every item onto the current target, which is
    // `widthPx` x `heightPx` pixels. Does not present.
    void Draw(const DrawList& frame, int widthPx, int heightPx);
    // Makes the sprite, label and icon textures `frame` needs without drawing anything, for at most about
    // `seconds`; true once it has them all. A page that shows its first picture late but never freezes makes
    // them over several tasks and then draws.
    bool Prepare(const DrawList& frame, int widthPx, int heightPx, double seconds);

    SDL_Renderer* renderer() const { return renderer_; }
    const sdl::SpriteCache& sprites() const { return sprites_; }
    const sdl::TextCache& text() const { return text_; }

private:
    // Draws the items (`dry`: only makes their textures, stopping after `seconds`); false when it stopped early.
    bool Walk(const DrawList& frame, int widthPx, int heightPx, bool dry, double seconds);
    // A sprite item as the sprite cache draws it: outline, face (shaded pieces) and place.
    struct SpriteLook {
        sdl::SpriteShape shape;
        sdl::Ramp ramp;
        bool shaded = false;
        float lipDarkness = 0, topLight = 0;  // of a shaded piece's ramp
        float cx = 0, cy = 0;
    };
    // False for icons (drawn another way) and for sprites too small to draw.
    bool SpriteFor(const DrawItem& item, const sdl::Placement& place, float w, float h, SpriteLook& look) const;
    void DrawSprite(const DrawItem& item, const sdl::Placement& place, float w, float h);
    // For each item from `from`, the screen pixels it writes opaque, where that can hide a large sprite before it.
    void FindOpaque(const DrawList& frame, size_t from, const sdl::ViewMapping& view);
    // What item `k` (a sprite of w x h pixels at `place`) may leave out: the later opaque part that covers most
    // of it, when that is a good part of it; nullptr otherwise.
    const SDL_Rect* HiddenUnder(size_t k, const sdl::Placement& place, float w, float h);
    static SDL_Rect RectMiddle(float cx, float cy, float w, float h);
    void DrawIcon(const DrawItem& item, const sdl::Placement& place, float w, float h);
    bool DrawRect(SDL_Color color, float cx, float cy, float w, float h);

    SDL_Renderer* renderer_;
    sdl::Mesh mesh_;
    sdl::TextCache text_;
    sdl::SpriteCache sprites_;
    sdl::LruCache<sdl::TexturePtr> icons_;
    bool dry_ = false;
    std::vector<SDL_Rect> opaque_;  // FindOpaque's, by item
    SDL_Rect hidden_{0, 0, 0, 0};
    bool software_ = false;  // SDL's software renderer: textures in their final colour and size
};

}  // namespace zumlo
