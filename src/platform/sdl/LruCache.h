#pragma once
#include <algorithm>
#include <cstddef>
#include <limits>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace zumlo::sdl {

// Bounded by entry count and by a cost (bytes of texture memory), least recently used goes first.
template <class Value>
class LruCache {
public:
    LruCache(size_t maxEntries, size_t maxCost) : maxEntries_(maxEntries), maxCost_(maxCost) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    Value* Find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }

    Value& Insert(const std::string& key, Value value, size_t cost) {
        if (auto it = index_.find(key); it != index_.end()) Erase(it->second);
        order_.push_front(Entry{key, std::move(value), cost});
        index_[key] = order_.begin();
        cost_ += cost;
        // The newest entry stays even when it alone is over the bound: it is about to be drawn.
        while (order_.size() > 1 && (order_.size() > maxEntries_ || cost_ > maxCost_)) Erase(std::prev(order_.end()));
        return order_.front().value;
    }

    // A new bound on the cost; least recently used entries go until it is met (the newest always stays).
    void SetMaxCost(size_t maxCost) {
        maxCost_ = maxCost;
        while (order_.size() > 1 && cost_ > maxCost_) Erase(std::prev(order_.end()));
    }

    void Clear() {
        order_.clear();
        index_.clear();
        cost_ = 0;
    }
    size_t size() const { return order_.size(); }
    size_t cost() const { return cost_; }
    size_t maxCost() const { return maxCost_; }

private:
    struct Entry {
        std::string key;
        Value value;
        size_t cost;
    };
    using Iter = typename std::list<Entry>::iterator;
    void Erase(Iter it) {
        cost_ -= it->cost;
        index_.erase(it->key);
        order_.erase(it);
    }

    size_t maxEntries_, maxCost_;
    size_t cost_ = 0;
    std::list<Entry> order_;
    std::unordered_map<std::string, Iter> index_;
};

// A cache's cost bound that follows what recent frames drew: `room` times what the last frame drew, between
// `floor` and `ceiling`. A frame that draws more grows it at once, so it never drops what it is drawing.
class FrameBound {
public:
    FrameBound(size_t room, size_t floor, size_t ceiling = std::numeric_limits<size_t>::max())
        : room_(room), floor_(floor), ceiling_(ceiling) {}

    size_t ceiling() const { return ceiling_; }
    void SetCeiling(size_t ceiling) { ceiling_ = ceiling; }
    // The bound before anything has been drawn.
    size_t initial() const { return std::min(floor_, ceiling_); }

    // Before each frame.
    template <class Value>
    void NewFrame(LruCache<Value>& cache) {
        cache.SetMaxCost(std::clamp(room_ * drawn_, initial(), ceiling_));
        drawn_ = 0;
        ++frame_;
    }
    // An entry of `cost` drawn in this frame; `lastFrame` is the entry's own note of the last frame that drew it,
    // so that it counts once a frame.
    void Drew(size_t& lastFrame, size_t cost) {
        if (lastFrame == frame_) return;
        lastFrame = frame_;
        drawn_ += cost;
    }
    // Before an entry of `cost` goes in for this frame.
    template <class Value>
    void Making(LruCache<Value>& cache, size_t cost) const {
        const size_t room = std::min(room_ * (drawn_ + cost), ceiling_);
        if (room > cache.maxCost()) cache.SetMaxCost(room);
    }

private:
    size_t room_, floor_, ceiling_;
    size_t frame_ = 1, drawn_ = 0;
};

}  // namespace zumlo::sdl
