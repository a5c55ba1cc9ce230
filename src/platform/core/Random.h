#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace zumlo {

// The engine's one random source; seed it for reproducible runs.
class Random {
public:
    static void Seed(uint64_t seed);
    static float value();                      // uniform in [0, 1], both ends included
    static float Range(float min, float max);  // uniform in [min, max]
    static int RangeInt(int min, int maxExclusive);
    static Vec3 insideUnitSphere();
};

}  // namespace zumlo
