#include "platform/sdl/TextCache.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include "platform/core/Log.h"

namespace zumlo::sdl {

namespace {

#ifndef __EMSCRIPTEN__
std::string MatchFont(const char* pattern) {
    std::string path;
    if (!FcInit()) return path;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return path;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}
#endif

constexpr int kMaxPixelSize = 600;
// Labels that come back within a few frames (a screen and the panel over it) stay; a count-up's stream of numbers
// does not pile up.
constexpr size_t kMinTextureBytes = 1u << 20;
constexpr size_t kFramesOfRoom = 2;

size_t TextureBytes(int width, int height) { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }

}  // namespace

// The label scaled and turned by `angleDegrees` counter-clockwise about its centre, in a surface just large
// enough, its coverage sampled between pixels as SDL's smoothed turn does. Baked labels are one colour, so only
// the alpha is sampled.
SDL_Surface* TurnLabel(SDL_Surface* label, SDL_Color colour, float angleDegrees, float scale) {
    if (!label || label->format->BytesPerPixel != 4 || label->w <= 0 || label->h <= 0 || !(scale > 0)) return nullptr;
    const float a = angleDegrees * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a);
    const float w = static_cast<float>(label->w) * scale, h = static_cast<float>(label->h) * scale;
    const int tw = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s))) + 2;
    const int th = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c))) + 2;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // The coverage with a clear pixel all round, so that sampling needs no bounds.
    const int pw = label->w + 2, ph = label->h + 2;
    std::vector<Uint8> alpha(static_cast<size_t>(pw) * static_cast<size_t>(ph), 0);
    if (SDL_MUSTLOCK(label)) SDL_LockSurface(label);
    const Uint32 amask = label->format->Amask;
    const int ashift = label->format->Ashift;
    for (int y = 0; y < label->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(label->pixels) + y * label->pitch);
        Uint8* to = alpha.data() + static_cast<size_t>(y + 1) * pw + 1;
        for (int x = 0; x < label->w; ++x) to[x] = static_cast<Uint8>((row[x] & amask) >> ashift);
    }
    if (SDL_MUSTLOCK(label)) SDL_UnlockSurface(label);
    const Uint32 rgb = (static_cast<Uint32>(colour.r) << 16) | (static_cast<Uint32>(colour.g) << 8) | colour.b;
    // Each output pixel maps back into the label (the inverse of the turn and the scale), in padded pixels; along
    // a row the place moves by a constant step.
    const float du = c / scale, dv = s / scale;
    for (int y = 0; y < th; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(th) * 0.5f;
        const float dx0 = 0.5f - static_cast<float>(tw) * 0.5f;
        float u = ((dx0 * c - dy * s) + w * 0.5f) / scale + 0.5f;
        float v = ((dx0 * s + dy * c) + h * 0.5f) / scale + 0.5f;
        for (int x = 0; x < tw; ++x, u += du, v += dv) {
            row[x] = 0;
            if (u < 0 || v < 0 || u >= static_cast<float>(pw - 1) || v >= static_cast<float>(ph - 1)) continue;
            const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
            const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
            const Uint8* p = alpha.data() + static_cast<size_t>(y0) * pw + x0;
            if ((p[0] | p[1] | p[pw] | p[pw + 1]) == 0) continue;  // most of a label is clear
            const float top = p[0] + (p[1] - p[0]) * fx, bottom = p[pw] + (p[pw + 1] - p[pw]) * fx;
            const auto cover = static_cast<Uint32>(top + (bottom - top) * fy + 0.5f);
            if (cover > 0) row[x] = (std::min(cover, 255u) << 24) | rgb;
        }
    }
    return out;
}

#ifndef __EMSCRIPTEN__  // the web build ships its fonts (platform/web/WebFonts.cpp)
// The game's typeface is Quicksand, a rounded sans that suits a friendly number game: its bold for headings,
// numbers and buttons, its medium (sturdier than the regular at small sizes) for the rest. The package depends on
// fonts-quicksand, whose files Debian keeps here: found by their path, a window does not pay fontconfig's start
// (a sixth of its start-up) for a font it knows. fontconfig finds them, or the nearest face it has, elsewhere.
namespace {
std::string KnownFont(const char* file, const char* pattern) {
    const std::string known = std::string("/usr/share/fonts/truetype/quicksand/") + file;
    return access(known.c_str(), R_OK) == 0 ? known : MatchFont(pattern);
}
}  // namespace

std::string FontPath(bool bold) {
    static const std::string boldPath = KnownFont("Quicksand-Bold.ttf", "Quicksand:bold");
    static const std::string regularPath = KnownFont("Quicksand-Medium.ttf", "Quicksand:medium");
    return bold ? boldPath : regularPath;
}
#endif

namespace {

// One open face per weight for the whole process, resized when another size is asked for: every open face
// keeps its own copy of the font's tables and its own glyph cache, and labels come in dozens of pixel sizes
// as they tween.
class LabelFonts {
public:
    ~LabelFonts() {
        for (Face& f : faces_) f.font.reset();
        if (ready_) TTF_Quit();
    }

    TTF_Font* Get(bool bold, int size) {
        if (!ready_) ready_ = TTF_Init() == 0;
        if (!ready_) return nullptr;
        Face& f = faces_[bold ? 1 : 0];
        if (!f.font) {
            // Read whole once: FreeType reads a face from a file in hundreds of small seeks and reads.
            const std::string path = FontPath(bold);
            size_t bytes = 0;
            f.data.reset(path.empty() ? nullptr : SDL_LoadFile(path.c_str(), &bytes));
            SDL_RWops* file = f.data ? SDL_RWFromConstMem(f.data.get(), static_cast<int>(bytes)) : nullptr;
            f.font.reset(file ? TTF_OpenFontRW(file, 1, size) : nullptr);
            if (!f.font) return nullptr;
#ifdef __EMSCRIPTEN__
            // In a browser the game is mostly on a phone, at two or three device pixels a point, where hinting
            // changes nothing one sees and costs the first picture the auto-hinter's work on every face.
            TTF_SetFontHinting(f.font.get(), TTF_HINTING_NONE);
#else
            TTF_SetFontHinting(f.font.get(), TTF_HINTING_LIGHT);
#endif
            f.size = size;
        }
        if (f.size != size) {
            f.size = TTF_SetFontSize(f.font.get(), size) == 0 ? size : 0;
            if (f.size == 0) return nullptr;
        }
        return f.font.get();
    }

private:
    struct Free {
        void operator()(void* p) const { SDL_free(p); }
    };
    struct Face {
        std::unique_ptr<void, Free> data;  // the font file, which the open face reads from
        FontPtr font;
        int size = 0;
    };
    bool ready_ = false;
    Face faces_[2];
};

}  // namespace

TTF_Font* LabelFont(bool bold, int size) {
    static LabelFonts fonts;
    return fonts.Get(bold, size);
}

TextCache::TextCache(SDL_Renderer* renderer)
    : renderer_(renderer), bound_(kFramesOfRoom, kMinTextureBytes), textures_(512, bound_.initial()) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Warn(std::string("Text disabled: ") + TTF_GetError());
}

TextCache::~TextCache() {
    textures_.Clear();
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(bool bold, int size) {
    TTF_Font* font = LabelFont(bold, size);
    if (!font && !reportedNoFont_) {
        const std::string path = FontPath(bold);
        Log::Warn("No font for labels: " + (path.empty() ? std::string("fontconfig found none") : path));
        reportedNoFont_ = true;
    }
    return font;
}

TextCache::Entry* TextCache::Texture(const std::string& text, int size, bool bold, TextAlign align, int wrapPixels,
                                     SDL_Color color, float angleDegrees, float scale) {
    const bool lines = text.find('\n') != std::string::npos || wrapPixels > 0;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(size);
    key += bold ? 'b' : 'r';
    // A single line looks the same whatever the alignment; only several lines line up differently.
    if (lines) key += align == TextAlign::Left ? 'L' : align == TextAlign::Right ? 'R' : 'C';
    if (wrapPixels > 0) key += 'w' + std::to_string(wrapPixels);
    const SDL_Color face = bakeColour_ ? SDL_Color{color.r, color.g, color.b, 255} : SDL_Color{255, 255, 255, 255};
    if (bakeColour_) key += '#' + std::to_string((color.r << 16) | (color.g << 8) | color.b);
    // Turned labels are made at the size they are drawn, to a thousandth.
    const int tenths = static_cast<int>(std::lround(angleDegrees * 10.0f));
    const int thousandths = static_cast<int>(std::lround(scale * 1000.0f));
    if (tenths != 0) key += '@' + std::to_string(tenths) + 'x' + std::to_string(thousandths);
    if (Entry* e = textures_.Find(key)) return Drawn(e);
    TTF_Font* font = Font(bold, size);
    if (!font) return nullptr;
    SDL_Surface* surface = nullptr;
    if (lines) {
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        surface =
            TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), face, static_cast<Uint32>(std::max(wrapPixels, 0)));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), face);
    }
    if (!surface) return nullptr;
    const int flatWidth = surface->w;
    if (tenths != 0) {
        SDL_Surface* turned =
            TurnLabel(surface, face, static_cast<float>(tenths) / 10.0f, static_cast<float>(thousandths) / 1000.0f);
        SDL_FreeSurface(surface);
        surface = turned;
        if (!surface) return nullptr;
    }
    Entry entry;
    entry.flatWidth = flatWidth;
    entry.width = surface->w;
    entry.height = surface->h;
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
    ++made_;
    const size_t bytes = TextureBytes(entry.width, entry.height);
    bound_.Making(textures_, bytes);
    return Drawn(&textures_.Insert(key, std::move(entry), bytes));
}

TextCache::Entry* TextCache::Drawn(Entry* e) {
    bound_.Drew(e->frame, TextureBytes(e->width, e->height));
    return e;
}

void TextCache::NewFrame() { bound_.NewFrame(textures_); }

void TextCache::Draw(const std::string& text, float pixelSize, bool bold, SDL_Color color, float cx, float cy,
                     float angleDegrees, TextAlign align, float boxWidth, bool wrap) {
    if (!ttfReady_ || text.empty() || color.a == 0 || !(pixelSize >= 1.0f)) return;
    if (text.find_first_not_of(" \n") == std::string::npos) return;
    // Rendered at a whole pixel size and scaled by the remainder, so a label that grows in a tween
    // moves smoothly instead of in one-pixel steps.
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize);
    const float scale = pixelSize / static_cast<float>(size);
    // The box is in drawn pixels; the text is rendered at `size` and scaled, so it wraps at the unscaled width.
    const int wrapPixels = wrap && boxWidth > 0 ? std::max(1, static_cast<int>(std::fabs(boxWidth) / scale)) : 0;
    // Where colours are baked (SDL's software renderer) a turned label is made turned and scaled, once: SDL would
    // otherwise clone, scale, smooth-turn and mask it at every copy (a label turning as it animates makes a
    // texture a step, as a fading sprite does). The box's slide below uses the unturned width.
    const bool madeTurned = bakeColour_ && angleDegrees != 0.0f;
    Entry* e = Texture(text, size, bold, align, wrapPixels, color, madeTurned ? angleDegrees : 0.0f, scale);
    if (!e || dry_) return;
    const float w = static_cast<float>(madeTurned ? e->flatWidth : e->width) * scale;
    const float h = static_cast<float>(e->height) * scale;
    if (align != TextAlign::Center) {
        // Slide the text along the label's own x axis (turned with it) to the box's edge.
        const float box = std::fabs(boxWidth);
        const float shift = align == TextAlign::Left ? (w - box) * 0.5f : (box - w) * 0.5f;
        const float a = angleDegrees * 3.14159265358979f / 180.0f;
        cx += shift * std::cos(a);
        cy -= shift * std::sin(a);
    }
    if (!bakeColour_) SDL_SetTextureColorMod(e->texture.get(), color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(e->texture.get(), color.a);
    if (madeTurned) {
        const float tw = static_cast<float>(e->width), th = static_cast<float>(e->height);
        const SDL_FRect turned{cx - tw * 0.5f, cy - th * 0.5f, tw, th};
        SDL_RenderCopyF(renderer_, e->texture.get(), nullptr, &turned);
        return;
    }
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    if (angleDegrees == 0.0f)
        SDL_RenderCopyF(renderer_, e->texture.get(), nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, e->texture.get(), nullptr, &dst, -angleDegrees, nullptr, SDL_FLIP_NONE);
}

}  // namespace zumlo::sdl
