#include "platform/sdl/SdlDraw.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/sdl/IconGlyphs.h"
#include "platform/sdl/ViewMapping.h"

namespace zumlo {

using sdl::Ramp;
using sdl::Rgba;
using sdl::Vec2;

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Rgba ToRgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Moves each channel the fraction t of its way to white: 0.5 with t = 0.06 gives 0.53. Darken
// scales towards black: 0.5 with t = 0.24 gives 0.38. Both leave alpha alone.
Rgba Lighten(Rgba c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Rgba Darken(Rgba c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }

SDL_Color ToSdl(const Color& c) {
    const Color32 c32 = c.To32();
    return {c32.r, c32.g, c32.b, c32.a};
}

// A piece's face: a faint light top and a darker lip along the bottom, blended over a few pixels.
Ramp PieceRamp(Rgba c, float h, float lipDarkness, float topLight) {
    // Heights run upwards from the piece's centre. For h = 100 the stops lie at -50, -42.5, -38
    // and 50: the lip fills the lowest 7.5 pixels, fades into the face colour over the next 4.5,
    // and the face then lightens up to the top edge.
    Ramp ramp;
    const float bottom = -h * 0.5f;
    ramp.Add(bottom, Darken(c, lipDarkness * 1.1f))
        .Add(bottom + h * 0.075f, Darken(c, lipDarkness))
        .Add(bottom + h * 0.12f, c)
        .Add(h * 0.5f, Lighten(c, topLight));
    return ramp;
}

// Where an item's centre falls on the screen, and its turn.
sdl::Placement PlaceOf(const DrawItem& item, const sdl::ViewMapping& view) {
    sdl::Placement place;
    place.cx = view.PixelX(item.x);
    place.cy = view.PixelY(item.y);
    if (item.angle != 0.0f) {
        place.cosA = std::cos(item.angle * kDegToRad);
        place.sinA = std::sin(item.angle * kDegToRad);
    }
    return place;
}

sdl::TextAlign ToSdl(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return sdl::TextAlign::Left;
        case TextAlign::Right: return sdl::TextAlign::Right;
        default: return sdl::TextAlign::Center;
    }
}

}  // namespace

SdlDraw::SdlDraw(SDL_Renderer* renderer)
    : renderer_(renderer), text_(renderer), sprites_(renderer), icons_(256, 32u << 20) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE);
    sprites_.SetTintFlat(!software_);
    sprites_.SetBakeAlpha(software_);
    text_.SetBakeColour(software_);
}

void SdlDraw::Draw(const DrawList& frame, int widthPx, int heightPx) {
    text_.NewFrame();
    Walk(frame, widthPx, heightPx, false, 0);
}

bool SdlDraw::Prepare(const DrawList& frame, int widthPx, int heightPx, double seconds) {
    return Walk(frame, widthPx, heightPx, true, seconds);
}

bool SdlDraw::Walk(const DrawList& frame, int widthPx, int heightPx, bool dry, double seconds) {
    const sdl::ViewMapping view = sdl::MapView(frame.orthographicSize, widthPx, heightPx);
    const float ppu = view.pixelsPerUnit;
    // Sprites grow with the picture: the bound of 4 MB for a 540 x 960 window scales with its pixels, up to
    // 10 MB (a phone at three device pixels a point would otherwise remake its menu's panels every frame).
    const double pixels = static_cast<double>(std::max(widthPx, 1)) * std::max(heightPx, 1);
    sprites_.SetMaxBytes(static_cast<size_t>(std::clamp(pixels / (540.0 * 960.0), 1.0, 2.5) * (4u << 20)));
    // What a dry walk makes counts as drawn in the frame that will show it.
    if (!dry) sprites_.NewFrame();

    // An opaque backdrop that covers the whole picture hides whatever was drawn before it (a screen over the
    // game behind it), and makes clearing the picture first a full-screen fill for nothing: drawing starts at
    // the last such backdrop.
    auto coversPicture = [&](const DrawItem& item) {
        const float hw = std::fabs(item.width) * ppu * 0.5f, hh = std::fabs(item.height) * ppu * 0.5f;
        const float x = view.PixelX(item.x) - 0.5f, y = view.PixelY(item.y) - 0.5f;
        return item.kind == DrawItem::Kind::Sprite && item.spriteName == "rect" && item.angle == 0.0f &&
               item.color.a >= 1.0f && x - hw <= 0 && y - hh <= 0 && x + hw >= static_cast<float>(widthPx) &&
               y + hh >= static_cast<float>(heightPx);
    };
    const auto backdrop = std::find_if(frame.items.rbegin(), frame.items.rend(), coversPicture);
    const bool covered = backdrop != frame.items.rend();
    const size_t from = covered ? static_cast<size_t>(std::prev(backdrop.base()) - frame.items.begin()) : 0;
    const Uint64 stopAt =
        SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    // A dry walk stops only once it has made something, so that each one gets further than the last.
    auto made = [this] { return sprites_.made() + text_.made() + icons_.size(); };
    const size_t madeBefore = made();
    auto stop = [&] { return SDL_GetPerformanceCounter() >= stopAt && made() != madeBefore; };
    dry_ = dry;
    text_.SetDry(dry);
    sprites_.SetDry(dry);
    struct Wet {  // every way out of the walk leaves the caches drawing again
        SdlDraw* d;
        ~Wet() {
            d->dry_ = false;
            d->text_.SetDry(false);
            d->sprites_.SetDry(false);
        }
    } wet{this};
    if (!covered && !dry) {
        const SDL_Color clear = ToSdl(frame.clearColor);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // SDL's software renderer blends pixel by pixel: a large sprite leaves out what a later item will write
    // opaque anyway (a button's shadow under the button).
    const bool hide = software_ && !dry;
    if (hide) FindOpaque(frame, from, view);

    for (size_t k = from; k < frame.items.size(); ++k) {
        const DrawItem& item = frame.items[k];
        if (item.color.a <= 0.0f) continue;
        const sdl::Placement place = PlaceOf(item, view);
        if (item.kind == DrawItem::Kind::Label) {
            text_.Draw(item.text, item.fontSize * ppu, item.bold, ToSdl(item.color), place.cx, place.cy, item.angle,
                       ToSdl(item.align), std::fabs(item.width) * ppu, item.wrap);
            if (dry && k + 1 < frame.items.size() && stop()) return false;
            continue;
        }
        const float w = std::fabs(item.width) * ppu, h = std::fabs(item.height) * ppu;
        if (w < 0.05f || h < 0.05f) continue;
        const SDL_Rect* hidden = hide ? HiddenUnder(k, place, w, h) : nullptr;
        sprites_.SetHidden(hidden);
        DrawSprite(item, place, w, h);
        if (hidden) sprites_.SetHidden(nullptr);
        if (!mesh_.empty()) mesh_.Flush(renderer_);  // a sprite that had no texture, drawn in its place in order
        if (dry && k + 1 < frame.items.size() && stop()) return false;
    }
    mesh_.Flush(renderer_);
    return true;
}

bool SdlDraw::SpriteFor(const DrawItem& item, const sdl::Placement& place, float w, float h, SpriteLook& look) const {
    const std::string& name = item.spriteName;
    if (name.empty() || sdl::IsIconName(name)) return false;
    const Rgba c = ToRgba(item.color);
    const float side = std::min(w, h);
    sdl::SpriteShape& shape = look.shape;
    shape = sdl::SpriteShape{};
    shape.width = w;
    shape.height = h;
    // SDL's triangles, which drew these before, sample pixels at whole coordinates; sprites keep that place.
    look.cx = place.cx - 0.5f;
    look.cy = place.cy - 0.5f;
    look.shaded = false;
    if (name == "tile" || name == "cell") {
        shape.radius = side * 0.18f;
        const bool tile = name == "tile";
        look.lipDarkness = tile ? 0.24f : 0.14f;
        look.topLight = tile ? 0.06f : 0.0f;
        // Shaded by the opaque colour; the item's alpha is applied when the sprite is copied.
        look.ramp = PieceRamp({c.r, c.g, c.b, 1}, h, look.lipDarkness, look.topLight);
        look.shaded = true;
        return true;
    }
    if (name == "round") {
        shape.kind = sdl::SpriteShape::Kind::Ellipse;
    } else if (name == "bar") {
        const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
        const float fw = w * fill;
        if (fw < 0.05f) return false;
        // The filled part keeps its rounded ends and stays anchored at the bar's left end.
        const float shift = (fw - w) * 0.5f;
        look.cx += shift * place.cosA;
        look.cy -= shift * place.sinA;
        shape.width = fw;
        shape.radius = std::min(fw, h) * 0.5f;
    } else if (name == "rect") {
        shape.radius = 0;
    } else if (name == "panel") {
        shape.radius = std::max(side * 0.1f, std::min(side * 0.3f, 14.0f));
    } else if (name == "line") {
        const float radius = std::clamp(side * 0.07f, 1.0f, side * 0.5f);
        shape.kind = sdl::SpriteShape::Kind::Capsule;
        shape.a = {-w * 0.5f + radius, -h * 0.5f + radius};
        shape.b = {w * 0.5f - radius, h * 0.5f - radius};
        shape.radius = radius;
        if (std::hypot(shape.b.x - shape.a.x, shape.b.y - shape.a.y) < 0.5f) return false;
    } else {
        shape.radius = side * 0.12f;
    }
    return true;
}

void SdlDraw::DrawSprite(const DrawItem& item, const sdl::Placement& place, float w, float h) {
    const std::string& name = item.spriteName;
    if (name.empty()) return;
    if (sdl::IsIconName(name)) {
        DrawIcon(item, place, w, h);
        return;
    }
    const SDL_Color c8 = ToSdl(item.color);
    if (name == "rect" && item.angle == 0.0f && (dry_ || DrawRect(c8, place.cx - 0.5f, place.cy - 0.5f, w, h))) return;
    SpriteLook look;
    if (!SpriteFor(item, place, w, h, look)) return;
    if (sprites_.Draw(look.shape, look.shaded ? &look.ramp : nullptr, c8, look.cx, look.cy, item.angle) || dry_) return;

    // No texture could be had: triangles instead.
    const Rgba c = ToRgba(item.color);
    const sdl::SpriteShape& shape = look.shape;
    if (look.shaded) {
        mesh_.FillConvex(sdl::RoundedRectOutline(w, h, shape.radius), PieceRamp(c, h, look.lipDarkness, look.topLight),
                         place);
        return;
    }
    sdl::Placement p = place;
    p.cx = look.cx + 0.5f;
    p.cy = look.cy + 0.5f;
    switch (shape.kind) {
        case sdl::SpriteShape::Kind::Ellipse:
            mesh_.FillConvex(sdl::EllipseOutline(w * 0.5f, h * 0.5f), Ramp(c), p);
            break;
        case sdl::SpriteShape::Kind::Capsule:
            mesh_.FillConvex(sdl::CapsuleOutline(shape.a, shape.b, shape.radius), Ramp(c), p);
            break;
        default: mesh_.FillConvex(sdl::RoundedRectOutline(shape.width, h, shape.radius), Ramp(c), p); break;
    }
}

namespace {
// Sprites smaller than this draw whole (finding what hides them would cost more than it saves), and opaque parts
// smaller than this hide nothing.
constexpr int kHideFromPixels = 8192;
constexpr int kHidingPixels = 1024;
int Area(const SDL_Rect& r) { return r.w * r.h; }
}  // namespace

void SdlDraw::FindOpaque(const DrawList& frame, size_t from, const sdl::ViewMapping& view) {
    const float ppu = view.pixelsPerUnit;
    opaque_.assign(frame.items.size(), SDL_Rect{0, 0, 0, 0});
    // An opaque part hides a large sprite drawn before it only when it covers an eighth of that sprite
    // (HiddenUnder): only what is that large against the smallest large sprite before it is looked at.
    float smallestLarge = std::numeric_limits<float>::infinity();
    for (size_t k = from; k < frame.items.size(); ++k) {
        const DrawItem& item = frame.items[k];
        if (item.kind != DrawItem::Kind::Sprite || item.color.a <= 0.0f) continue;
        const float w = std::fabs(item.width) * ppu, h = std::fabs(item.height) * ppu;
        if (item.color.a >= 1.0f && w * h >= static_cast<float>(kHidingPixels) && w * h * 8 >= smallestLarge) {
            const sdl::Placement place = PlaceOf(item, view);
            if (item.spriteName == "rect" && item.angle == 0.0f) {
                opaque_[k] = RectMiddle(place.cx - 0.5f, place.cy - 0.5f, w, h);
            } else if (SpriteLook look; SpriteFor(item, place, w, h, look)) {
                opaque_[k] = sprites_.Opaque(look.shape, look.shaded ? &look.ramp : nullptr, ToSdl(item.color), look.cx,
                                             look.cy, item.angle);
            }
            if (Area(opaque_[k]) < kHidingPixels) opaque_[k] = SDL_Rect{0, 0, 0, 0};
        }
        if (w * h >= static_cast<float>(kHideFromPixels)) smallestLarge = std::min(smallestLarge, w * h);
    }
}

const SDL_Rect* SdlDraw::HiddenUnder(size_t k, const sdl::Placement& place, float w, float h) {
    if (w * h < static_cast<float>(kHideFromPixels) || k >= opaque_.size()) return nullptr;
    // The sprite's bounds, turned, with its rim pixel.
    const float c = std::fabs(place.cosA), s = std::fabs(place.sinA);
    const float ex = (w * c + h * s) * 0.5f + 2.0f, ey = (w * s + h * c) * 0.5f + 2.0f;
    const SDL_Rect box{static_cast<int>(std::floor(place.cx - ex)), static_cast<int>(std::floor(place.cy - ey)),
                       static_cast<int>(std::ceil(2 * ex)) + 1, static_cast<int>(std::ceil(2 * ey)) + 1};
    int bestArea = 0;
    for (size_t j = k + 1; j < opaque_.size(); ++j) {
        SDL_Rect overlap;
        if (opaque_[j].w > 0 && SDL_IntersectRect(&box, &opaque_[j], &overlap) && Area(overlap) > bestArea) {
            bestArea = Area(overlap);
            hidden_ = opaque_[j];
        }
    }
    // Worth the extra copies only when it hides a good part of the sprite.
    return bestArea * 8 >= Area(box) ? &hidden_ : nullptr;
}

// The pixels an upright rectangle fills opaque (DrawRect's middle).
SDL_Rect SdlDraw::RectMiddle(float cx, float cy, float w, float h) {
    if (w < 2.0f || h < 2.0f) return SDL_Rect{0, 0, 0, 0};
    const int ix0 = static_cast<int>(std::ceil(cx - w * 0.5f)), ix1 = static_cast<int>(std::floor(cx + w * 0.5f));
    const int iy0 = static_cast<int>(std::ceil(cy - h * 0.5f)), iy1 = static_cast<int>(std::floor(cy + h * 0.5f));
    if (ix1 <= ix0 || iy1 <= iy0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// An upright rectangle needs no texture: its middle is one fill and its edges are strips whose coverage is the
// part of the pixel they cover, as the edges of the other sprites are.
bool SdlDraw::DrawRect(SDL_Color c, float cx, float cy, float w, float h) {
    const SDL_Rect middle = RectMiddle(cx, cy, w, h);
    if (middle.w <= 0) return false;
    const float x0 = cx - w * 0.5f, x1 = cx + w * 0.5f, y0 = cy - h * 0.5f, y1 = cy + h * 0.5f;
    const int ix0 = middle.x, ix1 = middle.x + middle.w, iy0 = middle.y, iy1 = middle.y + middle.h;
    const float left = static_cast<float>(ix0) - x0, right = x1 - static_cast<float>(ix1);
    const float top = static_cast<float>(iy0) - y0, bottom = y1 - static_cast<float>(iy1);
    auto fill = [&](int x, int y, int fw, int fh, float coverage) {
        const int a = static_cast<int>(std::lround(coverage * static_cast<float>(c.a)));
        if (a <= 0 || fw <= 0 || fh <= 0) return;
        const SDL_Rect r{x, y, fw, fh};
        SDL_SetRenderDrawBlendMode(renderer_, a >= 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, static_cast<Uint8>(std::min(a, 255)));
        SDL_RenderFillRect(renderer_, &r);
    };
    const int iw = ix1 - ix0, ih = iy1 - iy0;
    fill(ix0, iy0, iw, ih, 1);
    fill(ix0, iy0 - 1, iw, 1, top);
    fill(ix0, iy1, iw, 1, bottom);
    fill(ix0 - 1, iy0, 1, ih, left);
    fill(ix1, iy0, 1, ih, right);
    fill(ix0 - 1, iy0 - 1, 1, 1, left * top);
    fill(ix1, iy0 - 1, 1, 1, right * top);
    fill(ix0 - 1, iy1, 1, 1, left * bottom);
    fill(ix1, iy1, 1, 1, right * bottom);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlDraw::DrawIcon(const DrawItem& item, const sdl::Placement& place, float w, float h) {
    const float side = std::min(w, h);
    const SDL_Color c = ToSdl(item.color);
    // SDL's software renderer copies a tinted or scaled texture through blitters many times slower than its
    // plain blend: there an icon is made in its colour at the whole pixels it is copied to.
    const bool exact = software_ && item.angle == 0.0f;
    const int size = std::clamp(static_cast<int>(exact ? side : std::ceil(side)), 1, 1024);
    std::string key = item.spriteName + '#' + std::to_string(size);
    if (exact) key += '#' + std::to_string((c.r << 16) | (c.g << 8) | c.b);
    sdl::TexturePtr* tex = icons_.Find(key);
    if (!tex) {
        SDL_Surface* surface = sdl::RasterizeIcon(item.spriteName, size);
        if (!surface) return;
        if (exact) {  // white times the tint over 255 is the tint itself
            const Uint32 rgb = (static_cast<Uint32>(c.r) << 16) | (static_cast<Uint32>(c.g) << 8) | c.b;
            for (int y = 0; y < surface->h; ++y) {
                auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
                for (int x = 0; x < surface->w; ++x) px[x] = (px[x] & 0xFF000000u) | rgb;
            }
        }
        sdl::TexturePtr created(SDL_CreateTextureFromSurface(renderer_, surface));
        SDL_FreeSurface(surface);
        if (!created) return;
        SDL_SetTextureBlendMode(created.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(created.get(), SDL_ScaleModeLinear);
        tex = &icons_.Insert(key, std::move(created), static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    }
    if (dry_) return;
    mesh_.Flush(renderer_);
    if (!exact) SDL_SetTextureColorMod(tex->get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex->get(), c.a);
    const float drawn = exact ? static_cast<float>(size) : side;
    const SDL_FRect dst{place.cx - drawn * 0.5f, place.cy - drawn * 0.5f, drawn, drawn};
    if (item.angle == 0.0f)
        SDL_RenderCopyF(renderer_, tex->get(), nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex->get(), nullptr, &dst, -item.angle, nullptr, SDL_FLIP_NONE);
}

}  // namespace zumlo
