#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Ref.h"

namespace zumlo {

class GameObject;
class Transform;
class Component;
class Widget;
class ParticleSystem;
class BoxCollider;

// Operations a component offers to delayed calls, by name.
using InvokeMap = std::unordered_map<std::string, std::function<void(Component*)>>;

template <class T>
InvokeMap MakeInvokeMap(std::initializer_list<std::pair<const char*, void (T::*)()>> entries) {
    InvokeMap m;
    for (auto& [name, fn] : entries) {
        auto member = fn;
        m.emplace(name, [member](Component* c) { (static_cast<T*>(c)->*member)(); });
    }
    return m;
}

// When a component of a kind with one shared instance fills it: as it wakes, as it starts, or not at all
// (services fill theirs on first use by finding the live component).
enum class ClaimAt { Awake, Start, FirstUse };

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs the operation registered under `name` after `delay` seconds of game time. It still runs when the
    // object has been hidden meanwhile and is dropped once this component is destroyed.
    void Invoke(const std::string& name, float delay);

    // Callbacks.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    virtual const InvokeMap* invokables() const { return nullptr; }
    virtual std::unique_ptr<Component> clone() const = 0;

    // The kinds the engine looks for in every component of the scene, every frame (drawing, ray casts): a
    // virtual call each, where a dynamic_cast walks the class chain comparing type names.
    virtual const Widget* asWidget() const { return nullptr; }
    virtual const ParticleSystem* asParticleSystem() const { return nullptr; }
    virtual BoxCollider* asBoxCollider() { return nullptr; }

    // Engine bookkeeping.
    virtual void claimShared(ClaimAt /*when*/) {}
    virtual void releaseShared() {}
    bool awoken = false;
    bool started = false;
    bool destroyPending = false;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
};

// Gives a component its copy operation.
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

// A kind with one shared instance, kept in its static `_instance` (or `instance`): the first of its
// components to be woken or started (`At`) fills it, and only that one clears it when destroyed.
template <class T, ClaimAt At = ClaimAt::Awake, class Base = Component>
class SharedBehaviour : public Behaviour<T, Base> {
public:
    void claimShared(ClaimAt when) final {
        if (when == At && !slot()) slot() = static_cast<T*>(this);
    }
    void releaseShared() final {
        if (slot() == this) slot() = nullptr;
    }

private:
    static T*& slot() {
        if constexpr (requires { T::_instance; })
            return T::_instance;
        else
            return T::instance;
    }
};

}  // namespace zumlo
