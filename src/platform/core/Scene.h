#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scheduler.h"

namespace zumlo {

// Owns every object. One frame: start-up callbacks, per-frame callbacks, delayed calls, then removal of
// what was destroyed.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* current() { return current_; }

    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // A template: a real object that is never started or updated; copied with Instantiate.
    GameObject* CreateTemplate(const std::string& name, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c);
    // Game time at which the earliest delayed destruction falls due; 1e300 when none is waiting.
    double nextDestroyDue() const;

    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : objects_) {
            if (o->isTemplate() || o->destroyPending() || !o->activeInHierarchy()) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    GameObject* Find(const std::string& name) const;  // live, active
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;

    Scheduler& scheduler() { return scheduler_; }
    void Frame();  // after Time::Advance
    // Removes what was destroyed without a delay, as at the end of a frame; for frames that run no Frame().
    void FlushDestroyed() { flushDestroyed(); }
    void SendApplicationPause(bool paused);

    // Engine bookkeeping.
    void registerComponent(Component* c);
    void activationChanged(GameObject* root);

private:
    void cloneInto(const GameObject* src, GameObject* dst, class CloneMap& map);
    void runStarts();
    void runUpdates();
    void flushDestroyed();
    void destroyNow(GameObject* obj);

    static inline Scene* current_ = nullptr;
    Scene* previous_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    struct PendingDestroy {
        Ref<GameObject> obj;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    Scheduler scheduler_;
};

// Shorthands for game code, on the current scene.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);

}  // namespace zumlo
