#include "platform/net/HttpHold.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/net/HttpClient.h"

namespace zumlo::net {

namespace {

struct Line {
    std::vector<HttpRequest*> waiting;
    bool holding = false;
};

// Kept for the whole process, as the clients' own state is.
Line& line() {
    static Line* l = new Line;
    return *l;
}

}  // namespace

namespace HeldLine {
bool holding() { return line().holding; }
void Add(HttpRequest* req) { line().waiting.push_back(req); }
void Remove(HttpRequest* req) { std::erase(line().waiting, req); }
std::vector<HttpRequest*> TakeAll() {
    std::vector<HttpRequest*> taken;
    taken.swap(line().waiting);
    return taken;
}
size_t size() { return line().waiting.size(); }
}  // namespace HeldLine

namespace Http {
void HoldTransfers(bool hold) {
    Line& l = line();
    l.holding = hold;
    // An idle front end would otherwise sleep on the transfers that were waiting.
    if (!hold && !l.waiting.empty()) Application::WakeBy(Time::timeAsDouble);
}
}  // namespace Http

}  // namespace zumlo::net
