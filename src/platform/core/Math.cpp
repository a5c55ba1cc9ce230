/*
 * Moves a point smoothly towards a target over repeated calls; the caller keeps velocity between
 * them.
 */
#include "platform/core/Math.h"

namespace zumlo {

Vec3 SmoothDamp(const Vec3& current, const Vec3& targetIn, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    // The floor keeps omega finite for a zero or negative smoothTime.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x: x = 1 gives 1 / 2.715, about 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - targetIn;
    const Vec3 originalTo = targetIn;
    const float maxChange = maxSpeed * smoothTime;
    const float len = change.magnitude();
    // Shortens the gap without turning it; maxSpeed 10 and smoothTime 0.5 allow 5 units.
    if (len > maxChange && len > 0) change = change * (maxChange / len);
    const Vec3 target = current - change;
    const Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vec3 output = target + (change + temp) * exp;
    // Do not overshoot the target.
    const Vec3 toOrig = originalTo - current;
    const Vec3 toOut = output - originalTo;
    // A positive dot product means the step went past the target.
    if (toOrig.x * toOut.x + toOrig.y * toOut.y + toOrig.z * toOut.z > 0) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vec3{};
    }
    return output;
}

}  // namespace zumlo
