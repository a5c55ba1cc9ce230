#pragma once
#include <SDL2/SDL.h>

#include <vector>

namespace zumlo::sdl {

struct Vec2 {
    float x = 0, y = 0;
};

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

// Colour as a piecewise-linear function of the shape's local y (pixels, y up), so a tile can have a
// lighter top and a darker lip without a second overlapping shape (which would show through at alpha < 1).
class Ramp {
public:
    explicit Ramp(Rgba flat) { Add(0, flat); }
    Ramp() = default;
    // Stops must be added in ascending y.
    Ramp& Add(float y, Rgba c);
    Rgba At(float y) const;
    int count() const { return count_; }
    float y(int i) const { return y_[i]; }

private:
    static constexpr int kMax = 8;
    float y_[kMax] = {};
    Rgba c_[kMax] = {};
    int count_ = 0;
};

// Where a shape's local frame (pixels, y up, origin at its centre) lands on screen (pixels, y down).
struct Placement {
    float cx = 0, cy = 0;
    float cosA = 1, sinA = 0;  // counter-clockwise turn as seen on screen
    Vec2 ToScreen(Vec2 p) const { return {cx + p.x * cosA - p.y * sinA, cy - (p.x * sinA + p.y * cosA)}; }
};

// Triangles collected for one SDL_RenderGeometry call; edges get a one-pixel alpha fringe for anti-aliasing.
class Mesh {
public:
    // `outline`: a convex polygon, counter-clockwise in the local frame.
    void FillConvex(const std::vector<Vec2>& outline, const Ramp& ramp, const Placement& place);
    void Flush(SDL_Renderer* renderer);
    bool empty() const { return indices_.empty(); }

private:
    int AddVertex(Vec2 local, Rgba c, const Placement& place);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> inner_, outer_, band_, scratch_;
};

// Outlines, counter-clockwise, centred on the origin.
std::vector<Vec2> RoundedRectOutline(float width, float height, float radius);
std::vector<Vec2> EllipseOutline(float rx, float ry);
std::vector<Vec2> CapsuleOutline(Vec2 a, Vec2 b, float radius);

}  // namespace zumlo::sdl
