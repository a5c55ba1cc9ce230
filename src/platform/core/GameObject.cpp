/*
 * Carries out the object operations that reach its parents, children or scene. Whether an object
 * is active depends on its ancestors too, so changes are passed to Scene::activationChanged, which
 * works out who is affected; templates skip that step.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace zumlo {

GameObject::GameObject(Scene* scene, std::string name_) : name(std::move(name_)), transform(this), scene_(scene) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (!template_ && scene_) scene_->activationChanged(this);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (Transform* ch : transform.children())
        if (ch->gameObject()->name == childName) return ch->gameObject();
    return nullptr;
}

void GameObject::detachFromParent() {
    if (Transform* p = transform.parent_) {
        auto& s = p->children_;
        // Keeps the order of the remaining siblings. No activation callback is raised here;
        // hierarchyChanged does that separately.
        s.erase(std::remove(s.begin(), s.end(), &transform), s.end());
        transform.parent_ = nullptr;
    }
}

void GameObject::hierarchyChanged() {
    if (!template_ && scene_) scene_->activationChanged(this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    // Stored before registering, because registerComponent may run Awake at once, and Awake may
    // look the component up.
    components_.push_back(std::move(c));
    if (!template_ && scene_) scene_->registerComponent(raw);
}

}  // namespace zumlo
