#pragma once
// The dealer's chances: kinds by the scene's weights (one large kind a deal at most), numbers by weights
// that follow the score, redrawn until no row or column of a shape reaches the line target.
#include <functional>
#include <vector>

#include "model/Board.h"

namespace zumlo::model {

// Uniform in [0, 1], both ends included: the engine's Random::value, or a test's own sequence.
using Uniform = std::function<float()>;
Uniform EngineRandom();

inline constexpr int kMaxKindRounds = 10000;    // redraws after a second large kind before the fallback
inline constexpr int kMaxNumberRounds = 10000;  // redraws of a number set before the safe fallback

// 0 up to 349, 1 up to 799, 2 above.
int LevelForScore(int score);
// The weights of the numbers 1 to 6 at a level (clamped to 0..2).
const std::vector<float>& NumberWeights(int level);
// A weighted draw: the index whose share of the total holds `total * uniform()`; the last index when the
// walk runs out.
int Choose(const std::vector<float>& probs, const Uniform& uniform);
// One kind for the next slot; `hasLarge` says a large kind was drawn earlier in this deal and is updated.
int DrawKind(const std::vector<float>& shapeWeights, bool& hasLarge, const Uniform& uniform);
// The numbers of one shape of `kind`, `tiles` of them, each Choose(numberWeights) + 1.
std::vector<int> DrawNumbers(ShapeType kind, int tiles, const std::vector<float>& numberWeights,
                             const Uniform& uniform);
// A whole deal of kTraySlots shapes at `score`, drawing kind, then its numbers, slot by slot.
std::vector<TrayShape> Deal(int score, const std::vector<float>& shapeWeights, const Uniform& uniform);

}  // namespace zumlo::model
