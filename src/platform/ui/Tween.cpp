/*
 * Advances a tween's progress each frame and applies the curved value to its object. Update moves
 * the factor by frame time over duration, treats the ends according to the loop style, samples the
 * value and then, for a finished tween, calls the handlers.
 */
#include "platform/ui/Tween.h"

#include "platform/core/Time.h"

namespace zumlo {

namespace {
constexpr float kEndSlack = 1e-5f;
}  // namespace

void Tween::Play(bool forward) {
    forward_ = forward;
    setEnabled(true);
}

void Tween::ResetToBeginning() {
    factor_ = forward_ ? 0.0f : 1.0f;
    Sample(factor_);
}

void Tween::Sample(float f) {
    float t = f < 0 ? 0 : (f > 1 ? 1 : f);
    if (style == LoopStyle::PingPong && f > 1) t = 2 - f;
    Apply(curve ? curve(t) : t);
}

void Tween::Update() {
    // With no duration one step covers the whole range, so a Once tween finishes on its first
    // update.
    const float step = duration > 0 ? Time::deltaTime / duration : 1.0f;
    factor_ += forward_ ? step : -step;
    bool finished = false;
    switch (style) {
        case LoopStyle::Once:
            // The slack absorbs the rounding of summed frame steps, so a 1 s tween ends on its 60th frame.
            if (forward_ ? factor_ >= 1 - kEndSlack : factor_ <= kEndSlack) {
                factor_ = forward_ ? 1.0f : 0.0f;
                finished = true;
            }
            break;
        case LoopStyle::Loop:
            while (factor_ > 1) factor_ -= 1;
            while (factor_ < 0) factor_ += 1;
            break;
        case LoopStyle::PingPong:
            if (factor_ > 1) {
                // Reflects the excess: 1.2 becomes 0.8, now moving back.
                factor_ = 2 - factor_;
                forward_ = !forward_;
            } else if (factor_ < 0) {
                factor_ = -factor_;
                forward_ = !forward_;
            }
            break;
    }
    Sample(factor_);
    if (finished) {
        // Disabled before the handlers run, so a handler that plays the tween again leaves it
        // enabled.
        setEnabled(false);
        auto handlers = onFinished;
        for (auto& h : handlers)
            if (h) h();
    }
}

}  // namespace zumlo
