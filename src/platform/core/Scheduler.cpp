#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zumlo {

void Scheduler::Request(Component* target, const std::string& name, float delay) {
    entries_.push_back(
        {Ref<Component>(target), name, Time::timeAsDouble + std::max(0.0f, delay), Time::frameCount, nextSeq_++});
}

double Scheduler::nextDue() const {
    double best = 1e300;
    for (auto& e : entries_)
        if (e.target && e.due < best) best = e.due;
    return best;
}

namespace {
// A component that is being destroyed (itself or its object) runs no more delayed calls, even in the frame
// of the destroy, before its memory goes at the end of the frame.
Component* liveTarget(const Ref<Component>& target) {
    Component* c = target.get();
    if (!c || c->destroyPending || (c->gameObject() && c->gameObject()->destroyPending())) return nullptr;
    return c;
}
}  // namespace

void Scheduler::Run(double now, int64_t frame) {
    std::vector<Entry> due;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) {
        if (!liveTarget(e.target)) return false;  // target destroyed: dropped
        return !(e.requestFrame < frame && e.due <= now + 1e-9);
    });
    for (auto it = keep; it != entries_.end(); ++it)
        if (liveTarget(it->target)) due.push_back(std::move(*it));
    entries_.erase(keep, entries_.end());
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
    for (auto& e : due) {
        Component* c = liveTarget(e.target);
        if (!c) continue;  // destroyed by an earlier call of this pass
        const InvokeMap* table = c->invokables();
        auto fn = table ? table->find(e.name) : InvokeMap::const_iterator{};
        if (!table || fn == table->end()) {
            Log::Warn("delayed call '" + e.name + "' is not an operation of this component");
            continue;
        }
        fn->second(c);
    }
}

}  // namespace zumlo
