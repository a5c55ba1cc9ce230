#pragma once
#include <cassert>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zumlo {

// Shared by an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything the scene owns (game objects and components). Copies get a token of their own.
class Object {
public:
    Object() : token_(std::make_shared<LifeToken>()) {}
    Object(const Object&) : token_(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { token_->alive = false; }

    bool alive() const { return token_->alive; }
    const std::shared_ptr<LifeToken>& token() const { return token_; }
    void markDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

// Originals to copies, for one Instantiate.
class CloneMap {
public:
    void add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* map(Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// While Instantiate copies components, every handle and part copied along with them is noted, so that
// once the whole copy exists each one can be pointed at the copy of what it pointed to. This is the only
// place a copy's references are mended; components never do it by hand.
class CopyResolver {
public:
    using Fix = void (*)(void* field, const CloneMap& map);

    CopyResolver() : outer_(active_) { active_ = this; }
    ~CopyResolver() {
        if (active_ == this) active_ = outer_;
    }
    CopyResolver(const CopyResolver&) = delete;
    CopyResolver& operator=(const CopyResolver&) = delete;

    // Stops noting, then re-points every noted field through `map`.
    void Resolve(const CloneMap& map) {
        active_ = outer_;
        for (auto& [field, fix] : fields_) fix(field, map);
        fields_.clear();
    }

    static void Note(void* field, Fix fix) {
        if (active_) active_->fields_.emplace_back(field, fix);
    }
    // A noted field that dies before the copy is complete (a temporary) must not be mended.
    static void Forget(void* field) {
        if (!active_) return;
        auto& f = active_->fields_;
        for (auto it = f.rbegin(); it != f.rend(); ++it) {
            if (it->first == field) {
                f.erase(std::next(it).base());
                return;
            }
        }
    }

private:
    static inline thread_local CopyResolver* active_ = nullptr;
    CopyResolver* outer_ = nullptr;
    std::vector<std::pair<void*, Fix>> fields_;
};

// How a handle gets back from the object it was made for to the type it points at; taken where that type
// is complete, so that re-pointing a copy works where it is only declared.
template <class T>
T* FromObject(Object* o) {
    return static_cast<T*>(o);
}

// A weak handle: reads as empty once its object has been destroyed, and compares by identity (two
// handles are equal when they were made for the same object, whether it still lives or not).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), token_(p ? p->token() : nullptr), object_(p), cast_(&FromObject<T>) {}
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.raw()), token_(o.rawToken()), object_(o.raw()), cast_(&FromObject<T>) {}
    Ref(const Ref& o) : ptr_(o.ptr_), token_(o.token_), object_(o.object_), cast_(o.cast_) {
        CopyResolver::Note(this, &Ref::Fix);
    }
    Ref& operator=(const Ref&) = default;
    ~Ref() { CopyResolver::Forget(this); }

    T* get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const {
        assert(get() && "-> on an empty handle");
        return get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && token_ == o.token_; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

    T* raw() const { return ptr_; }
    const std::shared_ptr<LifeToken>& rawToken() const { return token_; }

private:
    // A copied handle to a destroyed object reads as empty; one to a part of the copy points at the part's copy.
    static void Fix(void* field, const CloneMap& map) {
        auto& self = *static_cast<Ref*>(field);
        if (!self.get()) {
            self.reset();
            return;
        }
        Object* copy = map.map(self.object_);
        if (copy == self.object_) return;
        self.ptr_ = self.cast_(copy);
        self.token_ = copy->token();
        self.object_ = copy;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
    Object* object_ = nullptr;
    T* (*cast_)(Object*) = nullptr;
};

// A pointer to one of a component's own parts: its object, a child, or a component on either, made with
// it and copied with it. In a copy it points at the copy's part.
template <class T>
class Part {
public:
    Part() = default;
    Part(const Part& o) : ptr_(o.ptr_), object_(o.object_), cast_(o.cast_) { CopyResolver::Note(this, &Part::Fix); }
    Part& operator=(const Part&) = default;
    Part& operator=(T* p) {
        ptr_ = p;
        object_ = p;
        cast_ = &FromObject<T>;
        return *this;
    }
    ~Part() { CopyResolver::Forget(this); }

    T* get() const { return ptr_; }
    operator T*() const { return ptr_; }
    T* operator->() const {
        assert(ptr_ && "-> on an unset part");
        return ptr_;
    }

private:
    static void Fix(void* field, const CloneMap& map) {
        auto& self = *static_cast<Part*>(field);
        if (!self.object_) return;
        Object* copy = map.map(self.object_);
        if (copy == self.object_) return;
        self.ptr_ = self.cast_(copy);
        self.object_ = copy;
    }

    T* ptr_ = nullptr;
    Object* object_ = nullptr;
    T* (*cast_)(Object*) = nullptr;
};

}  // namespace zumlo
