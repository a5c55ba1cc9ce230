#pragma once
#include <string>

namespace zumlo {

// Animation curves are pure functions of progress 0..1.
using Curve = float (*)(float);

namespace Curves {
float Linear(float t);
float EaseIn(float t);
float EaseOut(float t);
float EaseInOut(float t);
float EaseOutBack(float t);
float Bump(float t);  // 0 -> 1 -> 0, for pulses
// By name, as written in the scene values; nullptr for an unknown name.
Curve ByName(const std::string& name);
}  // namespace Curves

}  // namespace zumlo
