#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>
#include <string>

#include "platform/sdl/LruCache.h"

namespace zumlo::sdl {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// Font file paths, by their packaged place or else through fontconfig, once per process.
std::string FontPath(bool bold);
// The labels' font of one weight at a pixel size, hinted as labels are drawn (so measuring and drawing agree).
// It stays at that size until the next call asks for another; nullptr when there is no font file or it does
// not open. One thread only (the frame loop's).
TTF_Font* LabelFont(bool bold, int size);

// `label` (32-bit, one colour with alpha as coverage) scaled and turned counter-clockwise about its centre into a
// new ARGB surface just large enough, in `colour`; nullptr when it cannot be made.
SDL_Surface* TurnLabel(SDL_Surface* label, SDL_Color colour, float angleDegrees, float scale = 1.0f);

// Where a label's text sits in its box: the text's left edge on the box's left edge, centred, or its right
// edge on the box's right edge. Lines of a multi-line text line up the same way.
enum class TextAlign { Left, Center, Right };

// Labels for one renderer. Text is rendered white and tinted at draw time, so colour and alpha tweens
// reuse the same texture; the key is (text, pixel size, weight), and its colour when colours are baked in.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Centred on (cx, cy) in screen pixels; "\n" starts a new centred line.
    // `boxWidth` (pixels) is the label's box for Left and Right; text longer than the box is not cut unless
    // `wrap` asks for lines broken between words to fit it.
    void Draw(const std::string& text, float pixelSize, bool bold, SDL_Color color, float cx, float cy,
              float angleDegrees, TextAlign align = TextAlign::Center, float boxWidth = 0, bool wrap = false);
    // Before each frame: the textures kept are bounded by what the frame before drew, with room to spare.
    void NewFrame();
    // Labels rendered in their colour rather than tinted: SDL's software renderer copies a tinted texture
    // through a general blitter many times slower than its plain blend (alpha is still applied as copied).
    void SetBakeColour(bool bake) { bakeColour_ = bake; }
    // While dry, Draw makes and keeps the label's texture but copies nothing.
    void SetDry(bool dry) { dry_ = dry; }

    size_t bytes() const { return textures_.cost(); }
    size_t textures() const { return textures_.size(); }
    // Textures made since the start: a steady picture makes none.
    size_t made() const { return made_; }

private:
    struct Entry {
        TexturePtr texture;
        int width = 0, height = 0;
        int flatWidth = 0;  // before it was turned (the same when it is not)
        size_t frame = 0;   // the last frame that drew it
    };
    TTF_Font* Font(bool bold, int size);
    Entry* Texture(const std::string& text, int size, bool bold, TextAlign align, int wrapPixels, SDL_Color color,
                   float angleDegrees, float scale);
    Entry* Drawn(Entry* e);

    SDL_Renderer* renderer_;
    bool ttfReady_ = false;
    bool reportedNoFont_ = false;
    bool dry_ = false;
    bool bakeColour_ = false;
    FrameBound bound_;
    LruCache<Entry> textures_;
    size_t made_ = 0;
};

}  // namespace zumlo::sdl
