#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Curve.h"
#include "platform/ui/Widget.h"

namespace zumlo {

enum class LoopStyle { Once, Loop, PingPong };

// Animates one value of its own object while enabled. A tween that plays once disables itself at the end.
class Tween : public Component {
public:
    float duration = 1;
    Curve curve = Curves::Linear;
    LoopStyle style = LoopStyle::Once;
    std::vector<std::function<void()>> onFinished;

    float factor() const { return factor_; }
    bool forward() const { return forward_; }
    // Progress back to the start of the current direction, value sampled there.
    void ResetToBeginning();
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    void Sample(float factor);

    void Update() override;

protected:
    virtual void Apply(float curvedFactor) = 0;

private:
    float factor_ = 0;
    bool forward_ = true;
};

template <class T, class V>
class TweenOf : public Behaviour<T, Tween> {
public:
    V from{}, to{};
    // Starting a tween: values, progress 0, enabled.
    void Begin(const V& from_, const V& to_, float duration_) {
        from = from_;
        to = to_;
        this->duration = duration_;
        this->Play(true);
        this->ResetToBeginning();
        this->setEnabled(true);
    }
    V valueAt(float curved) const { return LerpUnclamped(from, to, curved); }
};

class TweenScale : public TweenOf<TweenScale, Vec3> {
protected:
    void Apply(float f) override { transform().localScale = valueAt(f); }
};

class TweenPosition : public TweenOf<TweenPosition, Vec3> {
protected:
    void Apply(float f) override { transform().localPosition = valueAt(f); }
};

class TweenRotation : public TweenOf<TweenRotation, Vec3> {
protected:
    void Apply(float f) override { transform().localEulerAngles = valueAt(f); }
};

// Opacity of the widget on this object.
class TweenAlpha : public TweenOf<TweenAlpha, float> {
protected:
    void Apply(float f) override {
        if (auto* w = gameObject()->GetComponent<Widget>()) w->setAlpha(valueAt(f));
    }
};

class TweenColor : public TweenOf<TweenColor, Color> {
protected:
    void Apply(float f) override {
        if (auto* w = gameObject()->GetComponent<Widget>()) w->color = valueAt(f);
    }
};

}  // namespace zumlo
