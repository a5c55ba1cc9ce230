/*
 * Turns convex outlines into coloured triangles with soft edges. The outline functions supply
 * counter-clockwise points, an order FillConvex relies on to tell outside from inside. It fills a
 * slightly shrunken copy in horizontal colour bands and surrounds it with a ring that fades to
 * alpha 0. Triangles of successive shapes pile up in the mesh, in call order, until Flush draws
 * them together and empties it.
 */
#include "platform/sdl/Mesh.h"

#include <algorithm>
#include <cmath>

namespace zumlo::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Keeps the part of a convex polygon with y >= limit (above) or y <= limit (below).
void ClipY(const std::vector<Vec2>& in, float limit, bool above, std::vector<Vec2>& out) {
    // `out` is emptied before `in` is read, so the two must be different vectors.
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = in[i], b = in[(i + 1) % n];
        const bool aIn = above ? a.y >= limit : a.y <= limit;
        const bool bIn = above ? b.y >= limit : b.y <= limit;
        if (aIn) out.push_back(a);
        if (aIn != bIn) {
            // The ends lie on different sides, so b.y - a.y is not 0. With heights 0 and 4 and a
            // limit of 1, t is 0.25. An end exactly on the limit can be written twice, which
            // FillConvex copes with when it builds the fan.
            const float t = (limit - a.y) / (b.y - a.y);
            out.push_back({a.x + (b.x - a.x) * t, limit});
        }
    }
}

void AppendArc(std::vector<Vec2>& out, Vec2 c, float r, float from, float to) {
    const float sweep = to - from;
    // Aims at steps of up to 2.5 pixels: a quarter turn of radius 10 is 15.7 long and gets 7
    // segments. Both ends are written, so arcs that meet repeat a point.
    const int segments = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) * r / 2.5f)), 2, 64);
    for (int i = 0; i <= segments; ++i) {
        const float a = from + sweep * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

// Joins points closer than 0.001 on both axes, also across the closing edge from last to first. A
// repeated point would make an edge without length, and so without a normal for FillConvex.
void RemoveNearDuplicates(std::vector<Vec2>& pts) {
    std::vector<Vec2> kept;
    kept.reserve(pts.size());
    for (const Vec2& p : pts) {
        if (!kept.empty() && std::fabs(p.x - kept.back().x) < 1e-3f && std::fabs(p.y - kept.back().y) < 1e-3f) continue;
        kept.push_back(p);
    }
    while (kept.size() > 1 && std::fabs(kept.front().x - kept.back().x) < 1e-3f &&
           std::fabs(kept.front().y - kept.back().y) < 1e-3f)
        kept.pop_back();
    pts.swap(kept);
}

}  // namespace

Ramp& Ramp::Add(float y, Rgba c) {
    // Stops past the eighth are dropped without notice.
    if (count_ < kMax) {
        y_[count_] = y;
        c_[count_] = c;
        ++count_;
    }
    return *this;
}

// Heights beyond the first or last stop take that stop's colour, and a ramp without stops gives
// opaque white. With stops at 0 and 10, a height of 2.5 mixes in a quarter of the second colour.
Rgba Ramp::At(float y) const {
    if (count_ == 0) return {};
    if (y <= y_[0]) return c_[0];
    for (int i = 1; i < count_; ++i) {
        if (y <= y_[i]) {
            const float span = y_[i] - y_[i - 1];
            return span <= 0 ? c_[i] : Mix(c_[i - 1], c_[i], (y - y_[i - 1]) / span);
        }
    }
    return c_[count_ - 1];
}

int Mesh::AddVertex(Vec2 local, Rgba c, const Placement& place) {
    const Vec2 s = place.ToScreen(local);
    SDL_Vertex v;
    v.position = {s.x, s.y};
    v.color = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    v.tex_coord = {0, 0};
    vertices_.push_back(v);
    return static_cast<int>(vertices_.size()) - 1;
}

// Only appends to the mesh. Outlines with fewer than three points, or hardly any width or height,
// add nothing.
void Mesh::FillConvex(const std::vector<Vec2>& outline, const Ramp& ramp, const Placement& place) {
    const size_t n = outline.size();
    if (n < 3) return;

    float minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
    for (const Vec2& p : outline) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float smallest = std::min(maxX - minX, maxY - minY);
    if (smallest <= 0.01f) return;
    // The fringe straddles the true edge by half a pixel each way; a sliver thinner than a pixel
    // gets a narrower inset and its coverage is carried by the fringe alone.
    const float half = std::min(0.5f, smallest * 0.25f);

    inner_.resize(n);
    outer_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = outline[(i + n - 1) % n], cur = outline[i], next = outline[(i + 1) % n];
        Vec2 e0{cur.x - prev.x, cur.y - prev.y}, e1{next.x - cur.x, next.y - cur.y};
        const float l0 = std::hypot(e0.x, e0.y), l1 = std::hypot(e1.x, e1.y);
        // The normal lies to the right of the edge's direction, which is outward for a
        // counter-clockwise outline: an edge going up on the right side, (0, 1), gives (1, 0).
        Vec2 n0 = l0 > 0 ? Vec2{e0.y / l0, -e0.x / l0} : Vec2{0, 0};
        Vec2 n1 = l1 > 0 ? Vec2{e1.y / l1, -e1.x / l1} : Vec2{0, 0};
        Vec2 m{n0.x + n1.x, n0.y + n1.y};
        const float ml = std::hypot(m.x, m.y);
        // Opposite normals cancel out where the outline doubles back, so one of them is used
        // instead of dividing by zero.
        if (ml < 1e-6f)
            m = n1;
        else
            m = {m.x / ml, m.y / ml};
        const float d = m.x * n1.x + m.y * n1.y;
        // Lengthens the step along the corner's bisector so that both edges move by `half`. At a
        // square corner d is about 0.707 and the step 0.707 for a half of 0.5, which is 0.5 along
        // each axis. The cap of 2 keeps sharp corners from shooting far out.
        const float miter = d > 0.5f ? 1.0f / d : 2.0f;
        inner_[i] = {cur.x - m.x * half * miter, cur.y - m.y * half * miter};
        outer_[i] = {cur.x + m.x * half * miter, cur.y + m.y * half * miter};
    }

    // Solid interior, cut into bands at the ramp's stops so colours interpolate exactly per band.
    float bandLow = minY - 1;
    // One band more than there are stops; the outermost reach 1 past the shape so that nothing is
    // cut off. A shape from -10 to 10 with one stop at 0 gets the bands -11 to 0 and 0 to 11.
    for (int s = 0; s <= ramp.count(); ++s) {
        const float bandHigh = s < ramp.count() ? ramp.y(s) : maxY + 1;
        if (bandHigh <= bandLow) continue;
        // Bands wholly below or above the shape are passed over, but the lower bound still moves
        // on.
        if (bandHigh <= minY || bandLow >= maxY) {
            bandLow = std::max(bandLow, bandHigh);
            continue;
        }
        ClipY(inner_, bandLow, true, scratch_);
        ClipY(scratch_, bandHigh, false, band_);
        bandLow = bandHigh;
        if (band_.size() < 3) continue;
        // A fan around the centroid, not from a corner: SDL's software renderer turns two triangles that
        // make up an axis-aligned rectangle into a whole-pixel fill and loses a row of pixels on the way.
        Vec2 centre{0, 0};
        for (const Vec2& p : band_) {
            centre.x += p.x;
            centre.y += p.y;
        }
        centre.x /= static_cast<float>(band_.size());
        centre.y /= static_cast<float>(band_.size());
        const int hub = AddVertex(centre, ramp.At(centre.y), place);
        const int first = static_cast<int>(vertices_.size());
        const int count = static_cast<int>(band_.size());
        for (const Vec2& p : band_) AddVertex(p, ramp.At(p.y), place);
        for (int k = 0; k < count; ++k) {
            const int next = (k + 1) % count;
            // Skips triangles without area, such as those from points that clipping wrote twice.
            if (std::fabs(Cross(centre, band_[k], band_[next])) < 1e-6f) continue;
            indices_.insert(indices_.end(), {hub, first + k, first + next});
        }
    }

    // The ring stores inner and outer points in turn, so corner i has its inner one at ringStart +
    // 2i and its outer one right after. Both take the colour at the true outline's height, so that
    // only alpha changes across the fringe.
    const int ringStart = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < n; ++i) {
        Rgba c = ramp.At(outline[i].y);
        AddVertex(inner_[i], c, place);
        c.a = 0;
        AddVertex(outer_[i], c, place);
    }
    for (size_t i = 0; i < n; ++i) {
        const int a = ringStart + static_cast<int>(2 * i), b = ringStart + static_cast<int>(2 * ((i + 1) % n));
        indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
}

// Without a texture SDL blends by the renderer's draw blend mode, so that must allow blending for
// the fringe to fade. Anything drawn straight to the renderer before this call ends up beneath the
// collected shapes.
void Mesh::Flush(SDL_Renderer* renderer) {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

std::vector<Vec2> RoundedRectOutline(float width, float height, float radius) {
    const float hw = width * 0.5f, hh = height * 0.5f;
    // The radius is held to half the shorter side: a 100 x 20 rectangle asked for 50 gets 10 and
    // has half circles as ends.
    const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
    std::vector<Vec2> out;
    if (r < 0.25f) {
        out = {{hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
        return out;
    }
    AppendArc(out, {hw - r, hh - r}, r, 0, kPi * 0.5f);
    AppendArc(out, {-hw + r, hh - r}, r, kPi * 0.5f, kPi);
    AppendArc(out, {-hw + r, -hh + r}, r, kPi, kPi * 1.5f);
    AppendArc(out, {hw - r, -hh + r}, r, kPi * 1.5f, kPi * 2.0f);
    RemoveNearDuplicates(out);
    return out;
}

std::vector<Vec2> EllipseOutline(float rx, float ry) {
    // An estimate that is exact for circles: radius 20 gives 125.7, hence 50 segments.
    const float perimeter = 2 * kPi * std::sqrt((rx * rx + ry * ry) * 0.5f);
    const int segments = std::clamp(static_cast<int>(perimeter / 2.5f), 16, 256);
    std::vector<Vec2> out;
    out.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({rx * std::cos(a), ry * std::sin(a)});
    }
    return out;
}

// Two half circles, whose joined ends form the straight sides. When a equals b the angle is 0 and
// they make a full circle.
std::vector<Vec2> CapsuleOutline(Vec2 a, Vec2 b, float radius) {
    const float angle = std::atan2(b.y - a.y, b.x - a.x);
    std::vector<Vec2> out;
    AppendArc(out, b, radius, angle - kPi * 0.5f, angle + kPi * 0.5f);
    AppendArc(out, a, radius, angle + kPi * 0.5f, angle + kPi * 1.5f);
    RemoveNearDuplicates(out);
    return out;
}

}  // namespace zumlo::sdl
