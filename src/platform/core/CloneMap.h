/*
 * Finds the copy made for an original, so that references between cloned objects can be pointed at
 * the copies.
 */
#pragma once
#include <unordered_map>

#include "platform/core/Ref.h"

namespace zumlo {

// Originals to copies, for one Instantiate.
class CloneMap {
public:
    void add(const Object* original, Object* copy) { map_[original] = copy; }
    template <class T>
    T* map(T* original) const {
        // An object with no copy maps to itself. The cast is unchecked, so add() must pair objects
        // of the same type.
        auto it = map_.find(original);
        return it == map_.end() ? original : static_cast<T*>(it->second);
    }
    template <class T>
    Ref<T> map(const Ref<T>& original) const {
        T* raw = original.get();
        return raw ? Ref<T>(map(raw)) : Ref<T>();
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace zumlo
