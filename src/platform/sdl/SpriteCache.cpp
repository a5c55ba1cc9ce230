#include "platform/sdl/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace zumlo::sdl {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Sizes and places are kept to a quarter of a pixel: finer than anti-aliasing shows, coarse enough that a
// steady picture and most animation frames find their sprites already made.
constexpr float kSteps = 4.0f;
constexpr int kMaxSide = 4096;
constexpr long kMaxPixels = 2500000;
constexpr size_t kKeptPixels = 1u << 20;

float Quantise(float v) { return std::round(v * kSteps) / kSteps; }
int Steps(float v) { return static_cast<int>(std::lround(v * kSteps)); }

// A large sprite whose middle rows are alike (a flat, upright panel's straight sides) keeps a strip of this
// many of them, copied as often as the height needs; small ones are kept whole, as each copy has a cost.
constexpr int kStripRows = 32;
constexpr size_t kMinBytes = 1u << 20;
constexpr size_t kFramesOfRoom = 4;

void AppendInt(std::string& key, int v) {
    key += std::to_string(v);
    key += ',';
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
            // Lengths of pixel-sized vectors: std::hypot's care for overflow costs a rim pixel more than the rest.
            const float ax = p.x / rx, ay = p.y / ry, bx = p.x / (rx * rx), by = p.y / (ry * ry);
            const float k0 = std::sqrt(ax * ax + ay * ay);
            const float k1 = std::sqrt(bx * bx + by * by);
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1.0f) / k1;
        }
        case SpriteShape::Kind::Capsule: {
            const float bx = s.b.x - s.a.x, by = s.b.y - s.a.y;
            const float px = p.x - s.a.x, py = p.y - s.a.y;
            const float len2 = bx * bx + by * by;
            const float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
            const float dx = px - bx * t, dy = py - by * t;
            return std::sqrt(dx * dx + dy * dy) - s.radius;
        }
    }
    return 1;
}

void RasterizeSprite(const SpriteShape& shape, const Ramp& ramp, float ox, float oy, float angleDegrees, int w, int h,
                     Uint32* pixels, CoveredRun* runs) {
    const float c = std::cos(angleDegrees * kDegToRad), s = std::sin(angleDegrees * kDegToRad);
    auto pack = [](const Rgba& k) {
        auto ch = [](float v) { return static_cast<Uint32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return (ch(k.r) << 16) | (ch(k.g) << 8) | ch(k.b);
    };
    const bool upright = angleDegrees == 0.0f;
    // An upright face shades by row alone, and a face of one colour not at all.
    const bool byRow = upright || ramp.count() <= 1;
    // The ellipse's distance is an estimate, true for circles alone; the margin keeps rounding from emptying a
    // pixel that its own distance would cover.
    const bool trueDistance = shape.kind != SpriteShape::Kind::Ellipse || shape.width == shape.height;
    constexpr float kMargin = 1.0f / 64.0f;
    // An upright panel of one colour: along its straight sides (more than half a pixel inside its top and bottom
    // edges, where the distance depends on x alone or says "fully covered") every row is the same row, made once.
    const bool panel = upright && ramp.count() <= 1 && shape.kind == SpriteShape::Kind::RoundedRect;
    const float straightHalf =
        shape.height * 0.5f - std::clamp(shape.radius, 0.0f, std::min(shape.width, shape.height) * 0.5f);
    // A turned, shaded face looks its colour up by local y in steps of a 32nd of a pixel (within a level of a
    // channel of the exact colour): a few thousand ramp evaluations rather than one a pixel.
    constexpr float kShadeSteps = 32.0f;
    std::vector<Uint32> shades;
    float shadeFrom = 0, shadeLast = 0;
    if (!byRow) {
        const float reach = (shape.kind == SpriteShape::Kind::Capsule
                                 ? std::max(std::fabs(shape.a.y), std::fabs(shape.b.y)) + shape.radius
                                 : shape.height * 0.5f) +
                            2.0f;
        shadeFrom = -reach;
        shades.resize(static_cast<size_t>(2.0f * reach * kShadeSteps) + 2);
        for (size_t k = 0; k < shades.size(); ++k)
            shades[k] = pack(ramp.At(shadeFrom + static_cast<float>(k) / kShadeSteps));
        shadeLast = static_cast<float>(shades.size() - 1);
    }
    auto shadeAt = [&](float y) {
        const float t = std::clamp((y - shadeFrom) * kShadeSteps + 0.5f, 0.0f, shadeLast);
        return shades[static_cast<size_t>(t)];
    };
    int madeRow = -1;
    for (int j = 0; j < h; ++j) {
        const float v = oy - (static_cast<float>(j) + 0.5f);  // up from the centre
        Uint32* row = pixels + static_cast<size_t>(j) * w;
        const bool alike = panel && std::fabs(v) - straightHalf <= -1.0f;
        if (alike && madeRow >= 0) {
            std::memcpy(row, pixels + static_cast<size_t>(madeRow) * w, static_cast<size_t>(w) * sizeof(Uint32));
            if (runs) runs[j] = runs[madeRow];
            continue;
        }
        if (runs) runs[j] = CoveredRun{};
        if (alike) madeRow = j;
        const Uint32 rowRgb = byRow ? pack(ramp.At(v)) : 0;
        auto local = [&](int i) {
            const float u = static_cast<float>(i) + 0.5f - ox;
            return Vec2{u * c + v * s, -u * s + v * c};
        };
        auto colour = [&](const Vec2& at) { return byRow ? rowRgb : shadeAt(at.y); };
        // Writes pixel i; true when it is fully covered. `empty` gets how many pixels on either side are surely
        // uncovered: a true distance changes by at most one from a pixel to the next.
        auto shade = [&](int i, int& empty) {
            const Vec2 at = local(i);
            const float d = SpriteDistance(shape, at);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            row[i] = coverage <= 0 ? 0 : (static_cast<Uint32>(coverage * 255.0f + 0.5f) << 24) | colour(at);
            empty = trueDistance && d > 0.5f + kMargin ? static_cast<int>(d - 0.5f - kMargin) : 0;
            return coverage >= 1.0f;
        };
        // Every outline is convex, and so is the part of it that covers whole pixels: between the first and the
        // last fully covered pixel of a row every pixel is fully covered, and only the rims need the distance.
        int first = 0, empty = 0;
        while (first < w && !shade(first, empty)) {
            const int n = std::min(empty, w - 1 - first);
            std::fill(row + first + 1, row + first + 1 + n, 0u);
            first += 1 + n;
        }
        if (first >= w) continue;
        int last = w - 1;
        while (last > first && !shade(last, empty)) {
            const int n = std::min(empty, last - first - 1);
            std::fill(row + last - n, row + last, 0u);
            last -= 1 + n;
        }
        if (runs) runs[j] = CoveredRun{first, last};
        if (byRow) {
            if (first + 1 < last) std::fill(row + first + 1, row + last, 0xFF000000u | rowRgb);
        } else {
            // Along a row the local y falls by the turn's sine a pixel.
            float y = local(first + 1).y;
            for (int i = first + 1; i < last; ++i, y -= s) row[i] = 0xFF000000u | shadeAt(y);
        }
    }
}

SDL_Rect LargestCoveredRect(const CoveredRun* runs, int rows, int middle) {
    if (middle < 0 || middle >= rows || runs[middle].first > runs[middle].last) return SDL_Rect{0, 0, 0, 0};
    // Grown a row at a time towards the side that keeps it wider, keeping the largest seen: exact for the
    // outlines drawn here, which are symmetric about their middle row or close to it.
    int left = runs[middle].first, right = runs[middle].last, top = middle, bottom = middle;
    SDL_Rect best{left, top, right - left + 1, 1};
    auto widthWith = [&](int j) {
        if (j < 0 || j >= rows || runs[j].first > runs[j].last) return -1;
        return std::min(right, runs[j].last) - std::max(left, runs[j].first) + 1;
    };
    for (;;) {
        const int up = widthWith(top - 1), down = widthWith(bottom + 1);
        if (up < 1 && down < 1) break;
        const int j = up >= down ? --top : ++bottom;
        left = std::max(left, runs[j].first);
        right = std::min(right, runs[j].last);
        const int width = right - left + 1, height = bottom - top + 1;
        if (width * height > best.w * best.h) best = {left, top, width, height};
    }
    return best;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t maxBytes, size_t stripFromBytes)
    : renderer_(renderer),
      stripFromBytes_(stripFromBytes),
      bound_(kFramesOfRoom, kMinBytes, maxBytes),
      cache_(1024, bound_.initial()) {}

void SpriteCache::NewFrame() { bound_.NewFrame(cache_); }

SpriteCache::Found SpriteCache::Find(const SpriteShape& asked, const Ramp* ramp, SDL_Color color, float cx, float cy,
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
    Found found;
    // A tinted flat sprite is white in its texture: 255 times the tint over 255 is the tint itself.
    found.tinted = !ramp && tintFlat_;
    const SDL_Color face = found.tinted ? SDL_Color{255, 255, 255, color.a} : color;
    AppendInt(key_, face.r);
    AppendInt(key_, face.g);
    AppendInt(key_, face.b);
    found.baked = bakeAlpha_ ? color.a : 255;
    AppendInt(key_, found.baked);

    // Untinted, kept in their colour: SDL's software renderer copies a tinted texture through its slow general
    // blitter.
    const Ramp flat(Rgba{face.r / 255.0f, face.g / 255.0f, face.b / 255.0f, 1});
    Entry* e = cache_.Find(key_);
    if (!e)
        e = Make(key_, shape, ramp ? ramp : &flat, static_cast<float>(px) / kSteps, static_cast<float>(py) / kSteps,
                 angle, found.baked);
    if (!e) return found;
    bound_.Drew(e->frame, e->bytes);
    found.entry = e;
    found.dx = static_cast<int>(ix) - e->left;
    found.dy = static_cast<int>(iy) - e->top;
    return found;
}

SDL_Rect SpriteCache::Opaque(const SpriteShape& shape, const Ramp* ramp, SDL_Color color, float cx, float cy,
                             float angleDegrees) {
    if (color.a < 255) return SDL_Rect{0, 0, 0, 0};
    const Found f = Find(shape, ramp, color, cx, cy, angleDegrees);
    if (!f.entry || f.tinted) return SDL_Rect{0, 0, 0, 0};
    const SDL_Rect& o = f.entry->opaque;
    return SDL_Rect{f.dx + o.x, f.dy + o.y, o.w, o.h};
}

bool SpriteCache::Draw(const SpriteShape& asked, const Ramp* ramp, SDL_Color color, float cx, float cy,
                       float angleDegrees) {
    const Found f = Find(asked, ramp, color, cx, cy, angleDegrees);
    Entry* e = f.entry;
    if (!e) return false;
    if (dry_) return true;

    SDL_Texture* tex = e->texture.get();
    const int dx = f.dx, dy = f.dy;
    const bool tinted = f.tinted;
    const Uint8 alphaMod = f.baked < 255 ? 255 : color.a;
    SDL_SetTextureAlphaMod(tex, alphaMod);
    if (tinted) SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    const SDL_Rect& o = e->opaque;
    if (color.a < 255 || o.w <= 0 || o.h <= 0) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        Copy(*e, 0, 0, e->width, e->height, dx, dy);
        return true;
    }
    // The covered middle is written as it is; only the rim around it is blended.
    if (ramp) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        Copy(*e, o.x, o.y, o.w, o.h, dx, dy);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
        Fill(SDL_Rect{dx + o.x, dy + o.y, o.w, o.h});
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Copy(*e, 0, 0, e->width, o.y, dx, dy);
    Copy(*e, 0, o.y + o.h, e->width, e->height - o.y - o.h, dx, dy);
    const int right = e->width - o.x - o.w;
    if (SDL_Texture* sides = e->sides.get()) {
        SDL_SetTextureAlphaMod(sides, alphaMod);
        if (tinted) SDL_SetTextureColorMod(sides, color.r, color.g, color.b);
        const SDL_Rect leftSrc{0, 0, o.x, o.h}, leftDst{dx, dy + o.y, o.x, o.h};
        const SDL_Rect rightSrc{o.x, 0, right, o.h}, rightDst{dx + o.x + o.w, dy + o.y, right, o.h};
        if (o.x > 0) Put(sides, leftSrc, leftDst);
        if (right > 0) Put(sides, rightSrc, rightDst);
        return true;
    }
    Copy(*e, 0, o.y, o.x, o.h, dx, dy);
    Copy(*e, o.x + o.w, o.y, right, o.h, dx, dy);
    return true;
}

namespace {
// `r` without what lies under `hidden`: at most four bands (above, below, left, right of the overlap).
int Uncovered(const SDL_Rect& r, const SDL_Rect& hidden, SDL_Rect out[4]) {
    SDL_Rect i;
    if (!SDL_IntersectRect(&r, &hidden, &i)) {
        out[0] = r;
        return 1;
    }
    int n = 0;
    auto add = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) out[n++] = SDL_Rect{x, y, w, h};
    };
    add(r.x, r.y, r.w, i.y - r.y);
    add(r.x, i.y + i.h, r.w, r.y + r.h - i.y - i.h);
    add(r.x, i.y, i.x - r.x, i.h);
    add(i.x + i.w, i.y, r.x + r.w - i.x - i.w, i.h);
    return n;
}
}  // namespace

void SpriteCache::Put(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    if (!hasHidden_) {
        SDL_RenderCopy(renderer_, texture, &src, &dst);
        return;
    }
    SDL_Rect parts[4];
    const int n = Uncovered(dst, hidden_, parts);
    for (int k = 0; k < n; ++k) {
        const SDL_Rect& d = parts[k];
        const SDL_Rect s{src.x + d.x - dst.x, src.y + d.y - dst.y, d.w, d.h};
        SDL_RenderCopy(renderer_, texture, &s, &d);
    }
}

void SpriteCache::Fill(const SDL_Rect& rect) {
    if (!hasHidden_) {
        SDL_RenderFillRect(renderer_, &rect);
        return;
    }
    SDL_Rect parts[4];
    const int n = Uncovered(rect, hidden_, parts);
    for (int k = 0; k < n; ++k) SDL_RenderFillRect(renderer_, &parts[k]);
}

void SpriteCache::Copy(const Entry& e, int x, int y, int w, int h, int dx, int dy) {
    if (w <= 0 || h <= 0) return;
    auto copy = [&](int textureY, int spriteY, int rows) {
        if (rows <= 0) return;
        const SDL_Rect src{x, textureY, w, rows}, dst{dx + x, dy + spriteY, w, rows};
        Put(e.texture.get(), src, dst);
    };
    if (e.repeatRows == 0) return copy(y, y, h);
    const int from = e.repeatFrom, to = e.repeatFrom + e.repeatRows, end = y + h;
    copy(y, y, std::min(end, from) - y);
    for (int j = std::max(y, from); j < std::min(end, to); j += kStripRows)
        copy(from, j, std::min({kStripRows, to - j, end - j}));
    const int below = std::max(y, to);
    copy(below - e.repeatRows + kStripRows, below, end - below);
}

SpriteCache::Entry* SpriteCache::Make(const std::string& key, const SpriteShape& shape, const Ramp* ramp, float phaseX,
                                      float phaseY, float angleDegrees, Uint8 alpha) {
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

    // Every pixel is written, so the buffer needs no clearing first.
    // One buffer for every sprite made (its pages are the process's already), copied into each texture.
    pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    Uint32* pixels = pixels_.data();
    runs_.resize(static_cast<size_t>(h));
    RasterizeSprite(shape, *ramp, static_cast<float>(left) + phaseX, static_cast<float>(top) + phaseY, angleDegrees, w,
                    h, pixels, runs_.data());

    // The largest rectangle of fully covered pixels: a round or turned sprite's is far larger than the rows
    // through its middle that share the middle row's run.
    Entry e;
    e.opaque = LargestCoveredRect(runs_.data(), h, top);

    // The rows alike to the centre row, kept as one strip of kStripRows when there are many.
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    auto rowAt = [&](int j) { return pixels + static_cast<size_t>(j) * w; };
    int r0 = top, r1 = top;
    while (r0 > 0 && std::memcmp(rowAt(r0 - 1), rowAt(top), rowBytes) == 0) --r0;
    while (r1 + 1 < h && std::memcmp(rowAt(r1 + 1), rowAt(top), rowBytes) == 0) ++r1;
    int textureHeight = h;
    size_t sideBytes = 0;
    if (rowBytes * h >= stripFromBytes_ && r1 - r0 + 1 > 2 * kStripRows) {
        const SDL_Rect& o = e.opaque;
        const int sideWidth = w - o.w;
        if (o.w > 0 && o.h > 0 && sideWidth > 0) {
            std::vector<Uint32> sides(static_cast<size_t>(sideWidth) * static_cast<size_t>(o.h));
            for (int j = 0; j < o.h; ++j) {
                const Uint32* row = rowAt(o.y + j);
                Uint32* out = sides.data() + static_cast<size_t>(j) * sideWidth;
                std::copy(row, row + o.x, out);
                std::copy(row + o.x + o.w, row + w, out + o.x);
            }
            e.sides.reset(
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sideWidth, o.h));
            if (!e.sides || SDL_UpdateTexture(e.sides.get(), nullptr, sides.data(), sideWidth * 4) != 0) return nullptr;
            SDL_SetTextureBlendMode(e.sides.get(), SDL_BLENDMODE_BLEND);
            sideBytes = sides.size() * 4;
        }
        e.repeatFrom = r0;
        e.repeatRows = r1 - r0 + 1;
        std::copy(rowAt(r1 + 1), rowAt(h), rowAt(r0 + kStripRows));
        textureHeight = h - e.repeatRows + kStripRows;
    }

    // Alpha as the copy would apply it, coverage times alpha over 255, on the rows kept. The sides serve only
    // opaque copies, which are never baked.
    if (alpha < 255)
        for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(textureHeight); i < n; ++i)
            pixels[i] = ((pixels[i] >> 24) * alpha / 255) << 24 | (pixels[i] & 0x00FFFFFFu);
    e.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, textureHeight));
    if (!e.texture) return nullptr;
    if (SDL_UpdateTexture(e.texture.get(), nullptr, pixels, w * 4) != 0) return nullptr;
    if (pixels_.size() > kKeptPixels) std::vector<Uint32>().swap(pixels_);  // a rare large one is not kept
    e.width = w;
    e.height = h;
    e.left = left;
    e.top = top;
    e.bytes = rowBytes * static_cast<size_t>(textureHeight) + sideBytes;
    ++made_;
    const size_t bytes = e.bytes;
    bound_.Making(cache_, bytes);
    return &cache_.Insert(key, std::move(e), bytes);
}

}  // namespace zumlo::sdl
