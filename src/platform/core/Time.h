/*
 * Keeps the game clock in static fields: Advance adds each step to a double total and derives the
 * float time from it.
 */
#pragma once
#include <cstdint>

namespace zumlo {

// The game clock. The front end advances it once per frame.
struct Time {
    static inline float deltaTime = 0;
    static inline float smoothDeltaTime = 0;
    static inline double timeAsDouble = 0;
    static inline float time = 0;
    static inline int64_t frameCount = 0;

    static void Advance(float dt) {
        deltaTime = dt;
        // The first step seeds the average; later ones move it a fifth of the way: 0.010 with dt
        // 0.020 gives 0.012.
        smoothDeltaTime = frameCount == 0 ? dt : smoothDeltaTime + (dt - smoothDeltaTime) * 0.2f;
        timeAsDouble += dt;
        time = static_cast<float>(timeAsDouble);
        ++frameCount;
    }
    static void Reset() {
        deltaTime = smoothDeltaTime = 0;
        timeAsDouble = 0;
        time = 0;
        frameCount = 0;
    }
};

}  // namespace zumlo
