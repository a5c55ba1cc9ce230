/*
 * Multiplies a widget's own alpha by the alpha of the enabled widget found on each ancestor
 * object.
 */
#include "platform/ui/Widget.h"

#include "platform/core/GameObject.h"

namespace zumlo {

float Widget::finalAlpha() const {
    float a = color.a;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* w = t->gameObject()->GetComponent<Widget>(); w && w->enabled()) a *= w->color.a;
    return a;
}

}  // namespace zumlo
