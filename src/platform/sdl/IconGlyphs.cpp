/*
 * Draws the named icons from formulas instead of image files. Each glyph function combines a few
 * basic shapes into one signed distance for a point, and a name table, built on first use, selects
 * the function for both the rasterizer and the single-point query. The rasterizer samples pixel
 * centres, turns the distance into alpha and skips ahead along a row where the distance proves
 * that nothing changes. A new glyph must therefore never let its distance change faster than the
 * point moves, or the skipped pixels come out wrong.
 */
#include "platform/sdl/IconGlyphs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace zumlo::sdl {

namespace {

// Glyphs are signed distance fields on the square [-1, 1]^2 (y up): negative inside. Building them from
// distances gives exact anti-aliasing at any size and lets holes (the gear's hub, the door) be subtracted.
struct P {
    float x, y;
};
constexpr float kPi = 3.14159265358979f;

P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

float Union(float a, float b) { return std::min(a, b); }
// Negating `b` swaps its inside and outside, so only points in `a` and outside `b` stay negative.
float Subtract(float a, float b) { return std::max(a, -b); }
float Intersect(float a, float b) { return std::max(a, b); }

float Circle(P p, P c, float r) { return Len(p - c) - r; }

// `half` is the full half extent, rounding included: the box is shrunk by `radius` and the
// distance reduced by it again. With half.x 0.14 and radius 0.07, a point 0.24 right of the centre
// gets 0.17 - 0.07 = 0.10. The second term gives the depth inside, where `o` is zero.
float Box(P p, P c, P half, float radius) {
    const P d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    const P o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Len(o) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float Segment(P p, P a, P b, float radius) {
    const P pa = p - a, ba = b - a;
    // How far along a-b the nearest point lies; the clamp gives the round ends. The two ends must
    // differ, or this divides zero by zero.
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len(P{pa.x - ba.x * h, pa.y - ba.y * h}) - radius;
}

// Exact distance to a simple polygon (any winding).
template <size_t N>
float Polygon(P p, const P (&v)[N]) {
    // Squared distance until the root at the end.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const P e = v[j] - v[i], w = p - v[i];
        const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        const P b{w.x - e.x * h, w.y - e.y * h};
        d = std::min(d, Dot(b, b));
        // Even-odd test: an edge that spans p.y with the point on its inner side flips the sign,
        // and an odd number of flips means inside. All three true or all three false covers both
        // edge directions, hence any winding. Pairing >= with < makes a corner exactly at p.y
        // count consistently for its two edges.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Ring of radius r and half thickness t around c, kept between angles a0..a1 (radians), with round ends.
float Arc(P p, P c, float r, float t, float a0, float a1) {
    const P q = p - c;
    float a = std::atan2(q.y, q.x);
    while (a < a0) a += 2 * kPi;
    // The angle was raised by whole turns to reach a0, so ranges may run past pi: for 0.5 pi to
    // 2.12 pi, a point at 0.1 pi becomes 2.1 pi and is on the arc. It is never lowered, so a0 must
    // not be below -pi.
    if (a <= a1) return std::fabs(Len(q) - r) - t;
    const P e0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
    const P e1{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
    return std::min(Len(p - e0), Len(p - e1)) - t;
}

float Speaker(P p) {
    const P cone[] = {{-0.62f, 0.2f},  {-0.62f, -0.2f}, {-0.38f, -0.2f},
                      {-0.06f, -0.5f}, {-0.06f, 0.5f},  {-0.38f, 0.2f}};
    // Taking a constant off a distance grows the shape by that much and rounds its corners.
    return Polygon(p, cone) - 0.05f;
}

float Volume(P p) {
    float d = Speaker(p);
    d = Union(d, Arc(p, {-0.08f, 0}, 0.32f, 0.065f, -0.85f, 0.85f));
    d = Union(d, Arc(p, {-0.08f, 0}, 0.6f, 0.065f, -0.85f, 0.85f));
    return d;
}

float Mute(P p) {
    float d = Speaker(p);
    d = Union(d, Segment(p, {0.2f, -0.24f}, {0.66f, 0.24f}, 0.07f));
    d = Union(d, Segment(p, {0.2f, 0.24f}, {0.66f, -0.24f}, 0.07f));
    return d;
}

float Pause(P p) {
    return Union(Box(p, {-0.27f, 0}, {0.14f, 0.56f}, 0.07f), Box(p, {0.27f, 0}, {0.14f, 0.56f}, 0.07f));
}

float Play(P p) {
    const P tri[] = {{-0.34f, 0.52f}, {-0.34f, -0.52f}, {0.56f, 0}};
    return Polygon(p, tri) - 0.1f;
}

float Home(P p) {
    const P roof[] = {{-0.66f, 0.02f}, {0.66f, 0.02f}, {0, 0.64f}};
    float d = Union(Polygon(p, roof) - 0.08f, Box(p, {0, -0.32f}, {0.46f, 0.38f}, 0.07f));
    // The door's box reaches down to -0.82, past the wall's bottom at -0.7, so the cut is open
    // below.
    return Subtract(d, Box(p, {0, -0.52f}, {0.13f, 0.3f}, 0.05f));
}

float Restart(P p) {
    const float r = 0.5f;
    // Runs counter-clockwise from the top through about 292 degrees, leaving a gap at the upper
    // right for the arrowhead.
    float d = Arc(p, {0, 0}, r, 0.09f, kPi * 0.5f, kPi * 2.12f);
    const P head[] = {{0.02f, r + 0.27f}, {0.02f, r - 0.27f}, {0.34f, r}};
    return Union(d, Polygon(p, head) - 0.04f);
}

float Theme(P p) {
    const float ring = std::fabs(Circle(p, {0, 0}, 0.62f)) - 0.07f;
    // p.x is the distance to the vertical axis, negative on the left, so this keeps the left half
    // of the disc.
    const float half = Intersect(Circle(p, {0, 0}, 0.62f), p.x);
    return Union(ring, half);
}

float Settings(P p) {
    const int teeth = 8;
    const float step = 2 * kPi / teeth;
    float a = std::atan2(p.y, p.x);
    // Folds every direction into one tooth's sector around angle 0, so a single box draws all
    // eight: 100 degrees becomes 10. The added 4 pi keeps the argument positive, because fmod
    // keeps the sign of its input.
    a = std::fmod(a + step * 0.5f + 4 * kPi, step) - step * 0.5f;
    const float r = Len(p);
    const P local{r * std::cos(a), r * std::sin(a)};
    float d = Union(Circle(p, {0, 0}, 0.5f), Box(local, {0.62f, 0}, {0.16f, 0.13f}, 0.05f));
    return Subtract(d, Circle(p, {0, 0}, 0.2f));
}

float Star(P p) {
    P v[10];
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5;
        const float r = (i % 2 == 0) ? 0.86f : 0.38f;
        // Shifted down because the top tip reaches 0.86 while the lower tips reach only about 0.70
        // below the centre.
        v[i] = {r * std::cos(a), r * std::sin(a) - 0.06f};
    }
    return Polygon(p, v) - 0.04f;
}

float Heart(P p) {
    const float s = 1.35f;
    // Mirrors the right half and maps the point to a heart whose lower tip is at the origin; the
    // distance is scaled back by `s` on return.
    P q{std::fabs(p.x) / s, p.y / s + 0.58f};
    float d;
    // Beyond the line x + y = 1 the nearest edge is the round lobe. Below it, it is either the
    // notch at (0, 1) or the straight side x = y, where (m, m) is the nearest point, held at the
    // tip.
    if (q.y + q.x > 1.0f) {
        d = Len(q - P{0.25f, 0.75f}) - std::sqrt(2.0f) / 4.0f;
    } else {
        const float m = 0.5f * std::max(q.x + q.y, 0.0f);
        const float a = Dot(q - P{0, 1}, q - P{0, 1});
        const float b = Dot(q - P{m, m}, q - P{m, m});
        d = std::sqrt(std::min(a, b)) * (q.x - q.y > 0 ? 1.0f : -1.0f);
    }
    return d * s;
}

float Cup(P p) {
    float bowl = Union(Box(p, {0, 0.52f}, {0.42f, 0.18f}, 0.03f), Intersect(Circle(p, {0, 0.34f}, 0.42f), p.y - 0.52f));
    // The absolute x draws both handles at once, and the last term keeps only the part of the ring
    // beyond 0.4 from the axis.
    const float handles =
        Intersect(std::fabs(Circle(P{std::fabs(p.x), p.y}, {0.42f, 0.4f}, 0.19f)) - 0.06f, 0.4f - std::fabs(p.x));
    float d = Union(bowl, handles);
    d = Union(d, Box(p, {0, -0.22f}, {0.08f, 0.2f}, 0));
    d = Union(d, Box(p, {0, -0.44f}, {0.2f, 0.05f}, 0.02f));
    d = Union(d, Box(p, {0, -0.64f}, {0.34f, 0.1f}, 0.05f));
    return d;
}

float Close(P p) {
    return Union(Segment(p, {-0.48f, -0.48f}, {0.48f, 0.48f}, 0.11f),
                 Segment(p, {-0.48f, 0.48f}, {0.48f, -0.48f}, 0.11f));
}

float Vibrate(P p) {
    const float body = Box(p, {0, 0}, {0.28f, 0.52f}, 0.1f);
    float d = Subtract(body, Box(p, {0, 0.02f}, {0.18f, 0.36f}, 0.02f));
    d = Union(d, Segment(p, {-0.48f, -0.22f}, {-0.48f, 0.22f}, 0.055f));
    d = Union(d, Segment(p, {0.48f, -0.22f}, {0.48f, 0.22f}, 0.055f));
    d = Union(d, Segment(p, {-0.66f, -0.12f}, {-0.66f, 0.12f}, 0.055f));
    d = Union(d, Segment(p, {0.66f, -0.12f}, {0.66f, 0.12f}, 0.055f));
    return d;
}

float Hand(P p) {
    // A pointing hand with a tap ripple above the fingertip; small gaps keep the fingers readable.
    const float finger = Segment(p, {-0.08f, -0.1f}, {-0.08f, 0.42f}, 0.12f);
    const float palm = Box(p, {0.08f, -0.42f}, {0.32f, 0.3f}, 0.16f);
    const float f2 = Segment(p, {0.16f, -0.14f}, {0.16f, 0.02f}, 0.11f);
    const float f3 = Segment(p, {0.36f, -0.18f}, {0.36f, -0.06f}, 0.1f);
    const float thumb = Segment(p, {-0.22f, -0.4f}, {-0.42f, -0.16f}, 0.1f);
    float d = Union(Union(palm, thumb), Union(f2, f3));
    d = Subtract(d, Segment(p, {0.06f, -0.3f}, {0.06f, 0.3f}, 0.025f));
    d = Subtract(d, Segment(p, {0.265f, -0.34f}, {0.265f, 0.3f}, 0.02f));
    // Cuts a slightly wider finger out of the hand before adding the real one, which leaves a
    // 0.035 gap around it. The order matters: cutting afterwards would remove the finger too.
    d = Union(Subtract(d, finger - 0.035f), finger);
    d = Union(d, Arc(p, {-0.08f, 0.42f}, 0.34f, 0.045f, kPi * 0.2f, kPi * 0.8f));
    return d;
}

// Three dots joined by two lines: the usual mark for passing something on.
float Share(P p) {
    const P a{0.42f, 0.5f}, b{-0.42f, 0}, c{0.42f, -0.5f};
    float d = Union(Circle(p, a, 0.2f), Union(Circle(p, b, 0.2f), Circle(p, c, 0.2f)));
    d = Union(d, Segment(p, a, b, 0.065f));
    return Union(d, Segment(p, b, c, 0.065f));
}

using Glyph = std::function<float(P)>;

// Names match by exact case: "Volume" and "Mute" are capitalised, the others are not.
const std::unordered_map<std::string, Glyph>& Glyphs() {
    static const std::unordered_map<std::string, Glyph> glyphs = {
        {"Volume", Volume},   {"Mute", Mute},   {"pause", Pause},       {"play", Play}, {"home", Home},
        {"restart", Restart}, {"theme", Theme}, {"settings", Settings}, {"star", Star}, {"heart", Heart},
        {"cup", Cup},         {"close", Close}, {"vibrate", Vibrate},   {"hand", Hand}, {"share", Share},
    };
    return glyphs;
}

}  // namespace

bool IsIconName(const std::string& name) { return Glyphs().count(name) != 0; }

float IconDistance(const std::string& name, float x, float y) {
    auto it = Glyphs().find(name);
    return it == Glyphs().end() ? 1.0f : it->second(P{x, y});
}

SDL_Surface* RasterizeIcon(const std::string& name, int size) {
    auto it = Glyphs().find(name);
    if (it == Glyphs().end() || size <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    const float unitsPerPixel = 2.0f / static_cast<float>(size);
    // Unions, cuts and meets of true distances change by at most one pixel from one pixel to the next, so a
    // pixel far inside (or outside) tells how many of the next ones are surely covered (or empty).
    constexpr float kMargin = 1.0f / 64.0f;
    auto* row = static_cast<Uint8*>(surface->pixels);
    // The pitch is in bytes and may exceed the pixels' width, so rows advance through a byte
    // pointer.
    for (int y = 0; y < size; ++y, row += surface->pitch) {
        auto* px = reinterpret_cast<Uint32*>(row);
        // Pixel centres, with y turned over because surface rows run downwards.
        const float gy = 1.0f - (static_cast<float>(y) + 0.5f) * unitsPerPixel;
        for (int x = 0; x < size; ++x) {
            const float gx = (static_cast<float>(x) + 0.5f) * unitsPerPixel - 1.0f;
            const float d = it->second(P{gx, gy}) / unitsPerPixel;
            // With `d` in pixels, an edge through the centre gives 0.5 and alpha 128; half a pixel
            // further in or out gives full or none.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            px[x] = (static_cast<Uint32>(std::lround(coverage * 255.0f)) << 24) | 0x00FFFFFFu;
            int sure = 0;
            Uint32 value = 0;
            if (d < -0.5f - kMargin) {
                // At d = -3.6 this gives 3: even the third pixel on is at -0.6 or deeper, so still
                // fully covered. kMargin absorbs rounding error.
                sure = static_cast<int>(-0.5f - kMargin - d);
                value = 0xFFFFFFFFu;
            } else if (d > 0.5f + kMargin) {
                sure = static_cast<int>(d - 0.5f - kMargin);
                value = 0x00FFFFFFu;
            }
            // Capped at the row's end; advancing `x` here makes the outer loop pass over the
            // filled pixels.
            for (sure = std::min(sure, size - 1 - x); sure > 0; --sure) px[++x] = value;
        }
    }
    return surface;
}

}  // namespace zumlo::sdl
