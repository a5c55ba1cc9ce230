#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Widget.h"

namespace zumlo {

namespace {
bool SameRgb(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
}  // namespace

void Button::SetPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    if (!tint) return;
    Sprite* s = gameObject()->GetComponent<Sprite>();
    if (!s) return;
    // The alpha belongs to whoever fades the screen, never to the press.
    const float a = s->color.a;
    if (pressed) {
        rest_ = s->color;
        shaded_ = pressedColor ? *pressedColor
                               : Color{rest_.r * pressedShade, rest_.g * pressedShade, rest_.b * pressedShade, a};
        s->color = {shaded_.r, shaded_.g, shaded_.b, a};
    } else if (SameRgb(s->color, shaded_)) {
        // Recoloured while held (a new theme): the new colour stays.
        s->color = {rest_.r, rest_.g, rest_.b, a};
    }
}

void Button::Click() {
    auto handlers = onClick;  // a handler may change the list
    for (auto& h : handlers)
        if (h) h();
}

}  // namespace zumlo
