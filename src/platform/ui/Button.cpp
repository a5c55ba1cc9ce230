/*
 * Recolours a button's sprite when its pressed or hovered state changes, and runs its handlers on
 * a click.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Widget.h"

namespace zumlo {

void Button::SetState(bool pressed, bool hovered) {
    if (pressed == pressed_ && hovered == hovered_) return;
    pressed_ = pressed;
    hovered_ = hovered;
    if (!tint) return;
    if (auto* s = gameObject()->GetComponent<Sprite>()) {
        // The state colours set only red, green and blue, so a sprite that is faded stays faded.
        const float a = s->color.a;
        s->color = pressed ? pressedColor : (hovered ? hoverColor : normalColor);
        s->color.a = a;
    }
}

void Button::Click() {
    auto handlers = onClick;  // a handler may change the list
    for (auto& h : handlers)
        if (h) h();
}

}  // namespace zumlo
