#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace zumlo {

class Component;

// Delayed calls by name. Calls due in one frame run in the order they were requested; a call requested
// during a frame never runs before the next frame.
class Scheduler {
public:
    void Request(Component* target, const std::string& name, float delay);
    void Run(double now, int64_t frame);
    size_t pending() const { return entries_.size(); }
    double nextDue() const;  // game time of the earliest pending call, infinity when none
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        Ref<Component> target;
        std::string name;
        double due;
        int64_t requestFrame;
        uint64_t seq;
    };
    std::vector<Entry> entries_;
    uint64_t nextSeq_ = 0;
};

}  // namespace zumlo
