#include "platform/sdl/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zumlo::sdl {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Sizes and places are kept to a quarter of a pixel: finer than anti-aliasing shows, coarse enough that a
// steady picture and most animation frames find their sprites already made.
constexpr float kSteps = 4.0f;
constexpr int kMaxSide = 4096;
constexpr long kMaxPixels = 2500000;

float Quantise(float v) { return std::round(v * kSteps) / kSteps; }
int Steps(float v) { return static_cast<int>(std::lround(v * kSteps)); }

void AppendInt(std::string& key, int v) {
    key += std::to_string(v);
    key += ',';
}

void Blit(SDL_Renderer* r, SDL_Texture* t, int x, int y, int w, int h, int dx, int dy) {
    if (w <= 0 || h <= 0) return;
    const SDL_Rect src{x, y, w, h}, dst{dx + x, dy + y, w, h};
    SDL_RenderCopy(r, t, &src, &dst);
}

}  // namespace

float SpriteDistance(const SpriteShape& s, Vec2 p) {
    switch (s.kind) {
        case SpriteShape::Kind::RoundedRect: {
            const float r = std::clamp(s.radius, 0.0f, std::min(s.width, s.height) * 0.5f);
            const float qx = std::fabs(p.x) - (s.width * 0.5f - r), qy = std::fabs(p.y) - (s.height * 0.5f - r);
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
        }
        case SpriteShape::Kind::Ellipse: {
            const float rx = std::max(s.width * 0.5f, 1e-3f), ry = std::max(s.height * 0.5f, 1e-3f);
            const float k0 = std::hypot(p.x / rx, p.y / ry);
            const float k1 = std::hypot(p.x / (rx * rx), p.y / (ry * ry));
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1.0f) / k1;
        }
        case SpriteShape::Kind::Capsule: {
            const float bx = s.b.x - s.a.x, by = s.b.y - s.a.y;
            const float px = p.x - s.a.x, py = p.y - s.a.y;
            const float len2 = bx * bx + by * by;
            const float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
            return std::hypot(px - bx * t, py - by * t) - s.radius;
        }
    }
    return 1;
}

void RasterizeSprite(const SpriteShape& shape, const Ramp& ramp, float ox, float oy, float angleDegrees, int w, int h,
                     Uint32* pixels) {
    const float c = std::cos(angleDegrees * kDegToRad), s = std::sin(angleDegrees * kDegToRad);
    auto pack = [](const Rgba& k) {
        auto ch = [](float v) { return static_cast<Uint32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return (ch(k.r) << 16) | (ch(k.g) << 8) | ch(k.b);
    };
    const bool upright = angleDegrees == 0.0f;
    for (int j = 0; j < h; ++j) {
        const float v = oy - (static_cast<float>(j) + 0.5f);   // up from the centre
        const Uint32 rowRgb = upright ? pack(ramp.At(v)) : 0;  // an upright face shades by row alone
        Uint32* row = pixels + static_cast<size_t>(j) * w;
        auto local = [&](int i) {
            const float u = static_cast<float>(i) + 0.5f - ox;
            return Vec2{u * c + v * s, -u * s + v * c};
        };
        auto colour = [&](const Vec2& at) { return upright ? rowRgb : pack(ramp.At(at.y)); };
        // Writes pixel i; true when it is fully covered.
        auto shade = [&](int i) {
            const Vec2 at = local(i);
            const float coverage = std::clamp(0.5f - SpriteDistance(shape, at), 0.0f, 1.0f);
            row[i] = coverage <= 0 ? 0 : (static_cast<Uint32>(coverage * 255.0f + 0.5f) << 24) | colour(at);
            return coverage >= 1.0f;
        };
        // Every outline is convex, and so is the part of it that covers whole pixels: between the first and the
        // last fully covered pixel of a row every pixel is fully covered, and only the rims need the distance.
        int first = 0;
        while (first < w && !shade(first)) ++first;
        if (first >= w) continue;
        int last = w - 1;
        while (last > first && !shade(last)) --last;
        for (int i = first + 1; i < last; ++i) row[i] = 0xFF000000u | (upright ? rowRgb : colour(local(i)));
    }
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t maxBytes) : renderer_(renderer), cache_(1024, maxBytes) {}

bool SpriteCache::Draw(const SpriteShape& asked, const Ramp* ramp, SDL_Color color, float cx, float cy,
                       float angleDegrees) {
    SpriteShape shape = asked;
    shape.width = Quantise(shape.width);
    shape.height = Quantise(shape.height);
    shape.radius = Quantise(shape.radius);
    shape.a = {Quantise(shape.a.x), Quantise(shape.a.y)};
    shape.b = {Quantise(shape.b.x), Quantise(shape.b.y)};
    float angle = std::fmod(angleDegrees, 360.0f);
    if (angle < 0) angle += 360.0f;
    angle = std::round(angle * 10.0f) / 10.0f;
    if (angle >= 360.0f) angle = 0;

    float ix = std::floor(cx), iy = std::floor(cy);
    int px = static_cast<int>(std::lround((cx - ix) * kSteps)), py = static_cast<int>(std::lround((cy - iy) * kSteps));
    if (px >= kSteps) ix += 1, px = 0;
    if (py >= kSteps) iy += 1, py = 0;

    key_.clear();
    key_ += static_cast<char>('0' + static_cast<int>(shape.kind));
    for (float v : {shape.width, shape.height, shape.radius, shape.a.x, shape.a.y, shape.b.x, shape.b.y})
        AppendInt(key_, Steps(v));
    AppendInt(key_, static_cast<int>(std::lround(angle * 10.0f)));
    AppendInt(key_, px);
    AppendInt(key_, py);
    AppendInt(key_, ramp ? 1 : 0);
    AppendInt(key_, color.r);
    AppendInt(key_, color.g);
    AppendInt(key_, color.b);

    // Kept in their colour: copying a tinted texture takes SDL's slow general blitter.
    const Ramp flat(Rgba{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1});
    Entry* e = cache_.Find(key_);
    if (!e)
        e = Make(key_, shape, ramp ? ramp : &flat, static_cast<float>(px) / kSteps, static_cast<float>(py) / kSteps,
                 angle);
    if (!e) return false;

    SDL_Texture* tex = e->texture.get();
    const int dx = static_cast<int>(ix) - e->left, dy = static_cast<int>(iy) - e->top;
    SDL_SetTextureAlphaMod(tex, color.a);
    const SDL_Rect& o = e->opaque;
    if (color.a < 255 || o.w <= 0 || o.h <= 0) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        const SDL_Rect dst{dx, dy, e->width, e->height};
        SDL_RenderCopy(renderer_, tex, nullptr, &dst);
        return true;
    }
    // The covered middle is written as it is; only the rim around it is blended.
    const SDL_Rect middle{dx + o.x, dy + o.y, o.w, o.h};
    if (ramp) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, tex, &o, &middle);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
        SDL_RenderFillRect(renderer_, &middle);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Blit(renderer_, tex, 0, 0, e->width, o.y, dx, dy);
    Blit(renderer_, tex, 0, o.y + o.h, e->width, e->height - o.y - o.h, dx, dy);
    Blit(renderer_, tex, 0, o.y, o.x, o.h, dx, dy);
    Blit(renderer_, tex, o.x + o.w, o.y, e->width - o.x - o.w, o.h, dx, dy);
    return true;
}

SpriteCache::Entry* SpriteCache::Make(const std::string& key, const SpriteShape& shape, const Ramp* ramp, float phaseX,
                                      float phaseY, float angleDegrees) {
    const float c = std::cos(angleDegrees * kDegToRad), s = std::sin(angleDegrees * kDegToRad);
    float hw = shape.width * 0.5f, hh = shape.height * 0.5f;
    if (shape.kind == SpriteShape::Kind::Capsule) {
        hw = std::max(std::fabs(shape.a.x), std::fabs(shape.b.x)) + shape.radius;
        hh = std::max(std::fabs(shape.a.y), std::fabs(shape.b.y)) + shape.radius;
    }
    const float ex = std::fabs(hw * c) + std::fabs(hh * s), ey = std::fabs(hw * s) + std::fabs(hh * c);
    if (!(ex > 0) || !(ey > 0) || ex > kMaxSide || ey > kMaxSide) return nullptr;
    const int left = static_cast<int>(std::ceil(ex)) + 1, top = static_cast<int>(std::ceil(ey)) + 1;
    const int w = 2 * left + 1, h = 2 * top + 1;
    if (w > kMaxSide || h > kMaxSide || static_cast<long>(w) * h > kMaxPixels) return nullptr;

    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    RasterizeSprite(shape, *ramp, static_cast<float>(left) + phaseX, static_cast<float>(top) + phaseY, angleDegrees, w,
                    h, pixels.data());

    // The widest run of fully covered pixels through the centre row, and the rows that share it.
    Entry e;
    auto full = [&](int i, int j) { return (pixels[static_cast<size_t>(j) * w + i] >> 24) == 255; };
    if (full(left, top)) {
        int x0 = left, x1 = left;
        while (x0 > 0 && full(x0 - 1, top)) --x0;
        while (x1 + 1 < w && full(x1 + 1, top)) ++x1;
        auto rowFull = [&](int j) {
            for (int i = x0; i <= x1; ++i)
                if (!full(i, j)) return false;
            return true;
        };
        int y0 = top, y1 = top;
        while (y0 > 0 && rowFull(y0 - 1)) --y0;
        while (y1 + 1 < h && rowFull(y1 + 1)) ++y1;
        e.opaque = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    e.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!e.texture) return nullptr;
    if (SDL_UpdateTexture(e.texture.get(), nullptr, pixels.data(), w * 4) != 0) return nullptr;
    e.width = w;
    e.height = h;
    e.left = left;
    e.top = top;
    ++made_;
    return &cache_.Insert(key, std::move(e), static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
}

}  // namespace zumlo::sdl
