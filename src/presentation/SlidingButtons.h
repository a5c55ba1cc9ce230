#pragma once
// The button groups of the pause and result screens come in from above and leave downwards.
#include "platform/core/Math.h"
#include "platform/ui/Tween.h"

namespace zumlo::SlidingButtons {

inline constexpr Vec3 kAbove{0, 700, 0};
inline constexpr Vec3 kRest{0, 0, 0};
inline constexpr Vec3 kBelow{0, -700, 0};

// Starts the slide from its beginning, over the tween's own duration and curve.
inline void SlideIn(TweenPosition* group) {
    if (group) group->Begin(kAbove, kRest, group->duration);
}
inline void SlideOut(TweenPosition* group) {
    if (group) group->Begin(kRest, kBelow, group->duration);
}

}  // namespace zumlo::SlidingButtons
