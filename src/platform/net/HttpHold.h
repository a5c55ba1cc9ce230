#pragma once
#include <cstddef>
#include <vector>

namespace zumlo::net {

class HttpRequest;

// The GETs asked for while transfers are held (Http::HoldTransfers), in the order asked. The native and the
// browser client share the line: each starts what it hands back once the hold is lifted.
namespace HeldLine {
bool holding();
void Add(HttpRequest* req);
// A request given up while it waits leaves the line.
void Remove(HttpRequest* req);
std::vector<HttpRequest*> TakeAll();
size_t size();
}  // namespace HeldLine

}  // namespace zumlo::net
