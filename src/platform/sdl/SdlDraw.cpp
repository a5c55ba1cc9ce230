#include "platform/sdl/SdlDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/IconGlyphs.h"
#include "platform/sdl/ViewMapping.h"

namespace zumlo {

using sdl::Ramp;
using sdl::Rgba;
using sdl::Vec2;

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Rgba ToRgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

Rgba Lighten(Rgba c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Rgba Darken(Rgba c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }

SDL_Color ToSdl(const Color& c) {
    const Color32 c32 = c.To32();
    return {c32.r, c32.g, c32.b, c32.a};
}

// A piece's face: a faint light top and a darker lip along the bottom, blended over a few pixels.
Ramp PieceRamp(Rgba c, float h, float lipDarkness, float topLight) {
    Ramp ramp;
    const float bottom = -h * 0.5f;
    ramp.Add(bottom, Darken(c, lipDarkness * 1.1f))
        .Add(bottom + h * 0.075f, Darken(c, lipDarkness))
        .Add(bottom + h * 0.12f, c)
        .Add(h * 0.5f, Lighten(c, topLight));
    return ramp;
}

sdl::TextAlign ToSdl(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return sdl::TextAlign::Left;
        case TextAlign::Right: return sdl::TextAlign::Right;
        default: return sdl::TextAlign::Center;
    }
}

}  // namespace

SdlDraw::SdlDraw(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer), icons_(256, 32u << 20) {}

void SdlDraw::Draw(const DrawList& frame, int widthPx, int heightPx) {
    const SDL_Color clear = ToSdl(frame.clearColor);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const sdl::ViewMapping view = sdl::MapView(frame.orthographicSize, widthPx, heightPx);
    const float ppu = view.pixelsPerUnit;

    for (const DrawItem& item : frame.items) {
        if (item.color.a <= 0.0f) continue;
        sdl::Placement place;
        place.cx = view.PixelX(item.x);
        place.cy = view.PixelY(item.y);
        if (item.angle != 0.0f) {
            place.cosA = std::cos(item.angle * kDegToRad);
            place.sinA = std::sin(item.angle * kDegToRad);
        }
        if (item.kind == DrawItem::Kind::Label) {
            mesh_.Flush(renderer_);
            text_.Draw(item.text, item.fontSize * ppu, item.bold, ToSdl(item.color), place.cx, place.cy, item.angle,
                       ToSdl(item.align), std::fabs(item.width) * ppu, item.wrap);
            continue;
        }
        const float w = std::fabs(item.width) * ppu, h = std::fabs(item.height) * ppu;
        if (w < 0.05f || h < 0.05f) continue;
        DrawSprite(item, place, w, h);
    }
    mesh_.Flush(renderer_);
}

void SdlDraw::DrawSprite(const DrawItem& item, const sdl::Placement& place, float w, float h) {
    const std::string& name = item.spriteName;
    if (name.empty()) return;
    const Rgba c = ToRgba(item.color);
    const float side = std::min(w, h);

    if (name == "tile" || name == "cell") {
        const bool tile = name == "tile";
        mesh_.FillConvex(sdl::RoundedRectOutline(w, h, side * 0.18f),
                         PieceRamp(c, h, tile ? 0.24f : 0.14f, tile ? 0.06f : 0.0f), place);
    } else if (name == "round") {
        mesh_.FillConvex(sdl::EllipseOutline(w * 0.5f, h * 0.5f), Ramp(c), place);
    } else if (name == "bar") {
        const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
        const float fw = w * fill;
        if (fw < 0.05f) return;
        // The filled part keeps its rounded ends and stays anchored at the bar's left end.
        sdl::Placement p = place;
        const float shift = (fw - w) * 0.5f;
        p.cx += shift * place.cosA;
        p.cy -= shift * place.sinA;
        mesh_.FillConvex(sdl::RoundedRectOutline(fw, h, std::min(fw, h) * 0.5f), Ramp(c), p);
    } else if (name == "rect") {
        mesh_.FillConvex(sdl::RoundedRectOutline(w, h, 0), Ramp(c), place);
    } else if (name == "panel") {
        mesh_.FillConvex(sdl::RoundedRectOutline(w, h, std::max(side * 0.1f, std::min(side * 0.3f, 14.0f))), Ramp(c),
                         place);
    } else if (name == "line") {
        const float radius = std::clamp(side * 0.07f, 1.0f, side * 0.5f);
        const Vec2 a{-w * 0.5f + radius, -h * 0.5f + radius}, b{w * 0.5f - radius, h * 0.5f - radius};
        if (std::hypot(b.x - a.x, b.y - a.y) < 0.5f) return;
        mesh_.FillConvex(sdl::CapsuleOutline(a, b, radius), Ramp(c), place);
    } else if (sdl::IsIconName(name)) {
        DrawIcon(item, place, w, h);
    } else {
        mesh_.FillConvex(sdl::RoundedRectOutline(w, h, side * 0.12f), Ramp(c), place);
    }
}

void SdlDraw::DrawIcon(const DrawItem& item, const sdl::Placement& place, float w, float h) {
    const float side = std::min(w, h);
    const int size = std::clamp(static_cast<int>(std::ceil(side)), 1, 1024);
    const std::string key = item.spriteName + '#' + std::to_string(size);
    sdl::TexturePtr* tex = icons_.Find(key);
    if (!tex) {
        SDL_Surface* surface = sdl::RasterizeIcon(item.spriteName, size);
        if (!surface) return;
        sdl::TexturePtr created(SDL_CreateTextureFromSurface(renderer_, surface));
        SDL_FreeSurface(surface);
        if (!created) return;
        SDL_SetTextureBlendMode(created.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(created.get(), SDL_ScaleModeLinear);
        tex = &icons_.Insert(key, std::move(created), static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    }
    mesh_.Flush(renderer_);
    const SDL_Color c = ToSdl(item.color);
    SDL_SetTextureColorMod(tex->get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex->get(), c.a);
    const SDL_FRect dst{place.cx - side * 0.5f, place.cy - side * 0.5f, side, side};
    if (item.angle == 0.0f)
        SDL_RenderCopyF(renderer_, tex->get(), nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex->get(), nullptr, &dst, -item.angle, nullptr, SDL_FLIP_NONE);
}

}  // namespace zumlo
