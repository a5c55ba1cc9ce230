#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace zumlo {

// A static multicast event: handlers are added and removed by the token Subscribe returns; raising it with
// no subscriber does nothing. Raising runs over a snapshot, so a handler may subscribe or unsubscribe.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    int Subscribe(Handler h) {
        handlers_.emplace_back(++next_, std::move(h));
        return next_;
    }
    void Unsubscribe(int token) {
        std::erase_if(handlers_, [token](const auto& e) { return e.first == token; });
    }
    void Raise(Args... args) const {
        auto snapshot = handlers_;
        for (auto& [token, h] : snapshot) {
            if (!isSubscribed(token)) continue;
            h(args...);
        }
    }
    bool isSubscribed(int token) const {
        for (auto& e : handlers_)
            if (e.first == token) return true;
        return false;
    }
    size_t count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 0;
};

}  // namespace zumlo
