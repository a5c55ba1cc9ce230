#include "model/Deal.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace zumlo::model {

Uniform EngineRandom() {
    return [] { return Random::value(); };
}

int LevelForScore(int score) {
    if (score <= 349) return 0;
    if (score <= 799) return 1;
    return 2;
}

const std::vector<float>& NumberWeights(int level) {
    static const std::vector<std::vector<float>> rows = {
        {0.22f, 0.21f, 0.21f, 0.16f, 0.10f, 0.10f},
        {0.20f, 0.22f, 0.21f, 0.15f, 0.12f, 0.10f},
        {0.19f, 0.20f, 0.20f, 0.17f, 0.12f, 0.12f},
    };
    return rows[static_cast<size_t>(std::clamp(level, 0, 2))];
}

int Choose(const std::vector<float>& probs, const Uniform& uniform) {
    if (probs.empty()) return 0;
    float total = 0;
    for (float p : probs) total += p;
    float r = total * uniform();
    for (size_t i = 0; i < probs.size(); ++i) {
        if (r < probs[i]) return static_cast<int>(i);
        r -= probs[i];
    }
    return static_cast<int>(probs.size()) - 1;
}

int DrawKind(const std::vector<float>& shapeWeights, bool& hasLarge, const Uniform& uniform) {
    // The heaviest small kind: what a second large kind turns into should the redraw not end (no weight on
    // the small kinds, or a broken random source). The scene keeps every weight positive.
    int fallback = static_cast<int>(ShapeType::Shape_1_1);
    float fallbackWeight = -1;
    for (size_t k = 0; k < shapeWeights.size(); ++k)
        if (!IsLargeShape(static_cast<ShapeType>(k)) && shapeWeights[k] > fallbackWeight) {
            fallbackWeight = shapeWeights[k];
            fallback = static_cast<int>(k);
        }
    int k = Choose(shapeWeights, uniform);
    for (int round = 0; hasLarge && IsLargeShape(static_cast<ShapeType>(k)); ++round)
        k = round < kMaxKindRounds && fallbackWeight > 0 ? Choose(shapeWeights, uniform) : fallback;
    if (IsLargeShape(static_cast<ShapeType>(k))) hasLarge = true;
    return k;
}

std::vector<int> DrawNumbers(ShapeType kind, int tiles, const std::vector<float>& numberWeights,
                             const Uniform& uniform) {
    std::vector<int> numbers(static_cast<size_t>(std::max(tiles, 0)), 0);
    auto draw = [&] {
        for (int& n : numbers) n = Choose(numberWeights, uniform) + 1;
    };
    draw();
    // With numbers 1 to 6 a fair draw passes within a few rounds; the cap only guards against a broken weight
    // table or random source, and its fallback (all ones) passes the rule for every kind.
    int rounds = 1;
    while (!ShapeNumbersAllowed(kind, numbers)) {
        if (++rounds > kMaxNumberRounds) {
            std::fill(numbers.begin(), numbers.end(), 1);
            break;
        }
        draw();
    }
    return numbers;
}

std::vector<TrayShape> Deal(int score, const std::vector<float>& shapeWeights, const Uniform& uniform) {
    const std::vector<float>& weights = NumberWeights(LevelForScore(score));
    std::vector<TrayShape> tray;
    bool hasLarge = false;
    for (int i = 0; i < kTraySlots; ++i) {
        const auto kind = static_cast<ShapeType>(DrawKind(shapeWeights, hasLarge, uniform));
        tray.push_back({kind, DrawNumbers(kind, ShapeTileCount(kind), weights, uniform)});
    }
    return tray;
}

}  // namespace zumlo::model
