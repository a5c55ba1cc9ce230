/*
 * Owns the game objects of a scene and drives their lifecycle. objects_ holds the ownership, while
 * components_ is a flat list of raw pointers that the start, update and pause passes walk.
 * Destruction has two stages: Destroy queues a request, and flushDestroyed, at the end of Frame,
 * runs the callbacks and frees the memory. Templates live in objects_ too, but their components
 * stay out of components_, so those passes do not reach them.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zumlo {

// Scenes nest: the newest becomes current, and its destructor hands that role back to the one
// before.
Scene::Scene() : previous_(current_) { current_ = this; }

Scene::~Scene() {
    // Destroy everything, children with their roots, so that OnDestroy runs while the scene still exists.
    for (GameObject* r : roots()) destroyNow(r);
    objects_.clear();
    components_.clear();
    if (current_ == this) current_ = previous_;
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, name));
    GameObject* obj = objects_.back().get();
    if (parent) {
        obj->template_ = parent->template_;
        obj->transform.parent_ = &parent->transform;
        parent->transform.children_.push_back(&obj->transform);
    }
    // Recorded without callbacks, since the object has no components yet.
    obj->lastActiveInHierarchy_ = obj->activeInHierarchy();
    return obj;
}

GameObject* Scene::CreateTemplate(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, name));
    GameObject* obj = objects_.back().get();
    obj->template_ = true;
    if (parent) {
        obj->transform.parent_ = &parent->transform;
        parent->transform.children_.push_back(&obj->transform);
    }
    return obj;
}

// Copies the subtree of src depth first into dst, which the caller has already created and named,
// and records each original with its copy. Anything waiting to be destroyed is left out of the
// copy and the map.
void Scene::cloneInto(const GameObject* src, GameObject* dst, CloneMap& map) {
    map.add(src, dst);
    dst->tag = src->tag;
    dst->activeSelf_ = src->activeSelf_;
    dst->transform.localPosition = src->transform.localPosition;
    dst->transform.localScale = src->transform.localScale;
    dst->transform.localEulerAngles = src->transform.localEulerAngles;
    for (auto& c : src->components_) {
        if (c->destroyPending) continue;
        auto copy = c->clone();
        // The copy begins its own lifecycle, even when the original has already run Awake and
        // Start.
        copy->awoken = copy->started = false;
        copy->gameObject_ = dst;
        map.add(c.get(), copy.get());
        dst->components_.push_back(std::move(copy));
    }
    for (Transform* ch : src->transform.children_) {
        const GameObject* s = ch->gameObject();
        if (s->destroyPending_) continue;
        objects_.push_back(std::make_unique<GameObject>(this, s->name));
        GameObject* d = objects_.back().get();
        d->template_ = true;  // staged: no callbacks until the copy is complete
        d->transform.parent_ = &dst->transform;
        dst->transform.children_.push_back(&d->transform);
        cloneInto(s, d, map);
    }
}

GameObject* Scene::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    objects_.push_back(std::make_unique<GameObject>(this, original->name));
    GameObject* root = objects_.back().get();
    root->template_ = true;
    CloneMap map;
    // Must exist before the first clone, because Resolve can re-point only the Ref and Part fields
    // noted while it was active.
    CopyResolver resolver;
    cloneInto(original, root, map);
    resolver.Resolve(map);
    bool liveParent = !parent || !parent->template_;
    // Linked only after cloning; otherwise a copy placed under its own original would be met by
    // the clone walk and copied again.
    if (parent) {
        root->transform.parent_ = &parent->transform;
        parent->transform.children_.push_back(&root->transform);
    }
    if (!liveParent) return root;  // a template made from a template stays a template
    // The stack takes the last child first, so later siblings come earlier in components_ and so
    // in the Start and Update order. Awake follows the children's own order in activationChanged.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->template_ = false;
        o->lastActiveInHierarchy_ = false;
        for (auto& c : o->components_) components_.push_back(c.get());
        for (Transform* ch : o->transform.children_) stack.push_back(ch->gameObject());
    }
    // The recorded state was reset to false above, so each active object counts as changed and its
    // components are woken.
    activationChanged(root);
    return root;
}

// On an inactive object the component is only listed; activationChanged wakes it later. Awake may
// disable or destroy the component, hence the check before OnEnable.
void Scene::registerComponent(Component* c) {
    components_.push_back(c);
    GameObject* o = c->gameObject();
    if (o->activeInHierarchy()) {
        o->lastActiveInHierarchy_ = true;
        c->awoken = true;
        c->claimShared(ClaimAt::Awake);
        c->Awake();
        if (c->enabled() && !c->destroyPending) c->OnEnable();
    }
}

// Raises callbacks where the effective state differs from the recorded one, parents before
// children. A child switched off by its own flag stays unchanged when its parent is switched on,
// so it gets none.
void Scene::activationChanged(GameObject* root) {
    const bool now = root->activeInHierarchy();
    if (now != root->lastActiveInHierarchy_) {
        // Recorded before the callbacks, so a nested call compares against the new state.
        root->lastActiveInHierarchy_ = now;
        // Index loop: a callback may add components to this object.
        for (size_t i = 0; i < root->components_.size(); ++i) {
            Component* c = root->components_[i].get();
            if (c->destroyPending) continue;
            if (now) {
                if (!c->awoken) {
                    c->awoken = true;
                    c->claimShared(ClaimAt::Awake);
                    c->Awake();
                }
                if (c->enabled()) c->OnEnable();
            } else if (c->awoken && c->enabled()) {
                c->OnDisable();
            }
        }
    }
    auto children = root->transform.children_;  // snapshot: callbacks may re-parent
    for (Transform* ch : children)
        if (ch->parent_ == &root->transform) activationChanged(ch->gameObject());
}

// Returns 1e300 when nothing is queued.
double Scene::nextDestroyDue() const {
    double best = 1e300;
    for (const auto& d : destroyQueue_)
        if (d.due < best) best = d.due;
    return best;
}

// With no delay the whole subtree is marked at once, so Find and the frame passes skip it until
// the flush. With a delay it stays in normal use until due: 2 seconds asked at time 10 gives 12. A
// negative delay counts as zero.
void Scene::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyPending_) return;
    destroyQueue_.push_back({Ref<GameObject>(obj), Time::timeAsDouble + std::max(0.0f, delay)});
    if (delay <= 0) {
        std::vector<GameObject*> stack{obj};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->destroyPending_ = true;
            for (Transform* ch : o->transform.children_) stack.push_back(ch->gameObject());
        }
    }
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyPending) return;
    c->destroyPending = true;
    componentDestroyQueue_.push_back(c);
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->template_ && !o->destroyPending_ && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> r;
    for (auto& o : objects_)
        if (!o->transform.parent_) r.push_back(o.get());
    return r;
}

void Scene::runStarts() {
    // The count is fixed first: components added by a Start wait for the next frame, and
    // runUpdates skips them until they have started.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->started || c->destroyPending || !c->alive() || c->gameObject()->destroyPending_) continue;
        if (!c->isActiveAndEnabled()) continue;
        c->started = true;
        c->claimShared(ClaimAt::Start);
        c->Start();
    }
}

void Scene::runUpdates() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c->started || c->destroyPending || !c->alive() || c->gameObject()->destroyPending_) continue;
        if (!c->isActiveAndEnabled()) continue;
        c->Update();
    }
}

// Ends a subtree, children first, but frees no memory; the caller does that afterwards. Children
// are copied because each one removes itself from the list.
void Scene::destroyNow(GameObject* obj) {
    auto children = obj->transform.children_;
    for (Transform* ch : children) destroyNow(ch->gameObject());
    // Read before detaching, while the ancestors can still be reached.
    const bool active = !obj->template_ && obj->activeInHierarchy();
    for (auto& c : obj->components_) {
        if (!c->alive()) continue;
        if (active && c->awoken && c->enabled() && !c->destroyPending) c->OnDisable();
        if (!obj->template_) c->OnDestroy();
        c->releaseShared();
        c->markDead();
    }
    obj->detachFromParent();
    obj->destroyPending_ = true;
    obj->markDead();
}

// Reaches components that are active and enabled, even those whose Start has not run yet.
void Scene::SendApplicationPause(bool paused) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->alive() && !c->destroyPending && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

// Handles single components first, then objects that are due, and frees memory only after all the
// callbacks have run.
void Scene::flushDestroyed() {
    bool any = false;
    for (Component* c : componentDestroyQueue_) {
        if (!c->alive()) continue;
        GameObject* o = c->gameObject();
        if (o->activeInHierarchy() && c->awoken && c->enabled()) c->OnDisable();
        c->OnDestroy();
        c->releaseShared();
        c->markDead();
        any = true;
    }
    componentDestroyQueue_.clear();
    std::vector<PendingDestroy> later;
    // Moved out so that a Destroy called from OnDestroy fills a fresh queue; those requests wait
    // for the next flush.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& d : queue) {
        // The handle is empty when the object already went with its parent or through an earlier
        // request.
        if (!d.obj) continue;
        if (d.due <= Time::timeAsDouble + 1e-9) {
            destroyNow(d.obj.get());
            any = true;
        } else {
            later.push_back(d);
        }
    }
    for (auto& d : destroyQueue_) later.push_back(d);  // requested by OnDestroy
    destroyQueue_ = std::move(later);
    if (!any) return;
    // The raw pointers must go before their owners, since alive() reads the component itself.
    std::erase_if(components_, [](Component* c) { return !c->alive(); });
    for (auto& o : objects_)
        if (o->alive()) std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
}

// Reads Time without advancing it. Starts come before updates, so a component's first Update can
// follow its Start in the same frame; the flush comes last.
void Scene::Frame() {
    runStarts();
    runUpdates();
    scheduler_.Run(Time::timeAsDouble, Time::frameCount);
    flushDestroyed();
}

// Needs a current scene, whereas Destroy below uses the scene the object belongs to.
GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    return Scene::current()->Instantiate(original, parent);
}
void Destroy(GameObject* obj, float delay) {
    if (obj && obj->scene()) obj->scene()->Destroy(obj, delay);
}
void Destroy(Component* c) {
    if (c && c->gameObject() && c->gameObject()->scene()) c->gameObject()->scene()->Destroy(c);
}

}  // namespace zumlo
