/*
 * Draws numbers from one shared generator with a fixed starting seed, so the sequence depends on
 * every earlier draw.
 */
#include "platform/core/Random.h"

#include <random>

namespace zumlo {

namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e(0x5eed2026ULL);
    return e;
}
}  // namespace

void Random::Seed(uint64_t seed) { engine().seed(seed); }

float Random::value() {
    // 2^24 + 1 equally likely values from 0 to 1 inclusive.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    // A float holds each whole number up to 2^24 exactly.
    return static_cast<float>(d(engine())) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::RangeInt(int min, int maxExclusive) {
    // An empty range returns min without using up a draw.
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(engine());
}

Vec3 Random::insideUnitSphere() {
    // Redraws points of the cube that miss the ball, so the number of draws varies.
    for (;;) {
        Vec3 p{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
    }
}

}  // namespace zumlo
