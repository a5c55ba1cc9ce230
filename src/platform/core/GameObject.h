/*
 * Defines a scene node that owns its components and embeds the transform linking it to parent and
 * children. Lookups walk the components by dynamic type and the children through their transforms,
 * while Scene, as a friend, sets the lifecycle flags directly.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace zumlo {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;
    // Not copyable, since other transforms and components hold raw pointers to this object and its
    // transform; copies are made by Scene::Instantiate.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    Transform transform;

    Scene* scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool isTemplate() const { return template_; }
    bool destroyPending() const { return destroyPending_; }

    // On an active, non-template object Awake has already run when this returns, and OnEnable too
    // if the component is enabled, so values set through the returned pointer come too late for
    // them.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // Returns the first match in the order of adding, or null. T may be a base class, and
    // components waiting to be destroyed are passed over.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending) return t;
        return nullptr;
    }
    // Searches depth first, starting with this object, and includes inactive children.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform.children())
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> out;
        collect<T>(out);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Children by name, one level down.
    GameObject* FindChild(const std::string& childName) const;

    // Engine bookkeeping.
    void detachFromParent();
    void hierarchyChanged();

private:
    friend class Scene;
    template <class T>
    void collect(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending) out.push_back(t);
        for (Transform* ch : transform.children()) ch->gameObject()->collect<T>(out);
    }
    void attach(std::unique_ptr<Component> c);

    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool template_ = false;
    bool destroyPending_ = false;
    // The state last acted on by the scene; activationChanged compares against it to raise
    // callbacks only on a real change.
    bool lastActiveInHierarchy_ = false;
};

}  // namespace zumlo
