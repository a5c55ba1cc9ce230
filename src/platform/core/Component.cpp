/*
 * Ties a component's enabled flag, callbacks and delayed calls to the game object that holds it.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace zumlo {

Transform& Component::transform() const { return gameObject_->transform; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is already stored, so a component that has not woken or is hidden changes state
    // without a callback here.
    if (!gameObject_ || gameObject_->isTemplate() || !awoken || !gameObject_->activeInHierarchy()) return;
    if (value)
        OnEnable();
    else
        OnDisable();
}

void Component::Invoke(const std::string& name, float delay) {
    // Without a scene the request is dropped silently.
    if (gameObject_ && gameObject_->scene()) gameObject_->scene()->scheduler().Request(this, name, delay);
}

}  // namespace zumlo
