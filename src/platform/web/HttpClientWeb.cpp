// HTTP in the browser: one GET through emscripten_fetch (the browser's own fetch). Replies arrive between
// frames; Http::Poll hands them over inside the frame loop, as the native client does.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/net/HttpAddress.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpHold.h"

namespace zumlo::net {

// State of one transfer. The fetch callbacks fill it in and Poll later moves it into the response,
// so a reply becomes visible only inside the frame loop.
struct HttpRequest::Impl {
    emscripten_fetch_t* fetch = nullptr;
    bool arrived = false;  // the browser is done; Poll completes the request
    bool failed = false;
    long status = 0;
    std::string body;
    std::string error;
    float timeoutSeconds = 10;
};

namespace {

struct FetchState {
    std::vector<HttpRequest*> running;
    bool localOnly = false;
};

// Allocated once and not freed, so requests destroyed during program exit can still take
// themselves off the list.
FetchState& state() {
    static FetchState* s = new FetchState;
    return *s;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

HttpRequest* owner(emscripten_fetch_t* f) {
    for (HttpRequest* r : state().running)
        if (r->impl()->fetch == f) return r;
    return nullptr;
}

// Shared by both callbacks. Stores the outcome in the request's Impl and leaves completion to
// Poll.
void arrived(emscripten_fetch_t* f, bool ok) {
    HttpRequest* req = owner(f);
    if (!req) {
        emscripten_fetch_close(f);
        return;
    }
    HttpRequest::Impl& im = *req->impl();
    im.arrived = true;
    im.status = f->status;
    // A status of 0 means no reply came (refused, blocked by the browser, timed out); an HTTP error status is
    // a reply.
    im.failed = f->status == 0;
    if (im.failed) {
        im.error = ok ? "no reply" : (f->statusText[0] ? f->statusText : "the request failed");
    } else if (f->numBytes > static_cast<uint64_t>(Http::MaxBodyBytes)) {
        // An oversized reply counts as a network failure: its body is not copied and its status
        // does not reach the response.
        im.failed = true;
        im.error = "reply larger than " + std::to_string(Http::MaxBodyBytes) + " bytes";
    } else if (f->data && f->numBytes > 0) {
        im.body.assign(f->data, static_cast<size_t>(f->numBytes));
    }
    // The body must be copied by now, as closing frees the fetch and its data. Clearing the
    // pointer afterwards stops finish and the destructor from closing it again.
    emscripten_fetch_close(f);
    im.fetch = nullptr;
}

void onSuccess(emscripten_fetch_t* f) { arrived(f, true); }
void onError(emscripten_fetch_t* f) { arrived(f, false); }

}  // namespace

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)), impl_(std::make_unique<Impl>()) {}

HttpRequest::~HttpRequest() {
    if (impl_ && impl_->fetch) {
        emscripten_fetch_close(impl_->fetch);  // aborts a transfer still running
        impl_->fetch = nullptr;
    }
    // Both lists hold raw pointers, so the request leaves them before its memory goes.
    std::erase(state().running, this);
    HeldLine::Remove(this);
}

// Marks the request done and takes it off the running list. A network error leaves no body.
void HttpRequest::finish(bool networkError, std::string error) {
    done_ = true;
    response_.networkError = networkError;
    response_.error = std::move(error);
    if (networkError) response_.body.clear();
    if (impl_->fetch) {
        emscripten_fetch_close(impl_->fetch);
        impl_->fetch = nullptr;
    }
    std::erase(state().running, this);
}

namespace {

// Completes the request at once, without waiting for Poll, when the URL is refused or the fetch
// cannot be created.
void Start(HttpRequest& req) {
    if (std::string refusal = Http::RefusalOf(req.url()); !refusal.empty()) {
        req.finish(true, std::move(refusal));
        return;
    }
    FetchState& s = state();
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Kept between 100 and 600000 ms, so a timeout of 0 becomes 100 ms.
    attr.timeoutMSecs = static_cast<unsigned long>(std::clamp(req.impl()->timeoutSeconds, 0.1f, 600.0f) * 1000.0f);
    attr.onsuccess = &onSuccess;
    attr.onerror = &onError;
    s.running.push_back(&req);
    req.impl()->fetch = emscripten_fetch(&attr, req.url().c_str());
    if (!req.impl()->fetch) req.finish(true, "HTTP client unavailable");
}

}  // namespace

// The caller owns the request: the lists keep only its pointer, so dropping the last shared_ptr
// ends it. While the line is held the request waits there until Poll starts it.
std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, float timeoutSeconds) {
    auto req = std::make_shared<HttpRequest>(url);
    req->impl()->timeoutSeconds = timeoutSeconds;
    if (HeldLine::holding()) {
        HeldLine::Add(req.get());
    } else {
        Start(*req);
    }
    return req;
}

namespace Http {

void Poll() {
    if (HeldLine::holding()) return;
    for (HttpRequest* req : HeldLine::TakeAll()) Start(*req);
    // A snapshot: completing a request may release it, which takes it off the list.
    const std::vector<HttpRequest*> running = state().running;
    for (HttpRequest* req : running) {
        // Looked up by pointer before it is dereferenced, since an earlier completion in this loop
        // may have destroyed it.
        if (std::find(state().running.begin(), state().running.end(), req) == state().running.end()) continue;
        HttpRequest::Impl& im = *req->impl();
        if (!im.arrived) continue;
        if (im.failed) {
            req->finish(true, im.error);
        } else {
            req->writableResponse().status = im.status;
            req->writableResponse().body = std::move(im.body);
            req->finish(false, "");
        }
    }
}

// Held requests count as active although their transfer has not started.
size_t Active() { return state().running.size() + HeldLine::size(); }

void SetLocalOnly(bool on) { state().localOnly = on; }
bool LocalOnly() { return state().localOnly; }

// Returns the host without user part or port, or an empty string when the scheme separator is
// absent. The path is cut first, so an @ or a colon in it is not taken for part of the host.
std::string HostOf(const std::string& url) {
    const size_t start = url.find("://");
    if (start == std::string::npos) return "";
    std::string rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    // A bracketed IPv6 host contains colons itself, so it is cut at the closing bracket; one left
    // open gives an empty string.
    if (!rest.empty() && rest[0] == '[') {
        const size_t close = rest.find(']');
        return close == std::string::npos ? "" : rest.substr(0, close + 1);
    }
    return lower(rest.substr(0, rest.find(':')));
}

}  // namespace Http

}  // namespace zumlo::net
