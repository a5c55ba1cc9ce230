/*
 * Easing functions for animations, and a table that finds one by name.
 */
#include "platform/ui/Curve.h"

#include <cmath>
#include <unordered_map>

namespace zumlo::Curves {

float Linear(float t) { return t; }
float EaseIn(float t) { return t * t; }
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
// The two halves meet at t = 0.5, where both give 0.5.
float EaseInOut(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
// Overshoots before settling: it starts at 0, peaks near 1.1 at about t = 0.58, then falls back to
// 1.
float EaseOutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}
float Bump(float t) { return std::sin(t * 3.14159265f); }

Curve ByName(const std::string& name) {
    static const std::unordered_map<std::string, Curve> table = {
        {"linear", Linear},       {"easeIn", EaseIn},           {"easeOut", EaseOut},
        {"easeInOut", EaseInOut}, {"easeOutBack", EaseOutBack}, {"bump", Bump},
    };
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace zumlo::Curves
