// HTTP in the browser: one GET through the browser's fetch, run by the page's script below. It reads the body
// as a stream and stops the transfer as soon as the announced length or the bytes received pass the cap, so a
// huge reply never reaches the game's memory (which a browser never gives back). Replies arrive between
// frames; Http::Poll hands them over inside the frame loop, as the native client does.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/net/HttpAddress.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpHold.h"

namespace zumlo::net {

struct HttpRequest::Impl {
    int fetch = 0;         // the page's transfer, 0 once none runs
    bool arrived = false;  // the browser is done; Poll completes the request
    bool failed = false;
    long status = 0;
    std::string body;
    std::string error;
    float timeoutSeconds = 10;
};

}  // namespace zumlo::net

// Why a transfer ended without a reply, as the page tells it.
enum FetchFailure { kFetchReplied = 0, kFetchFailed = 1, kFetchTimedOut = 2, kFetchTooLarge = 3 };

// clang-format off
EM_JS(void, zumlo_fetch_start, (int id, const char* address, double timeoutMs, double cap), {
    const url = UTF8ToString(address);
    if (typeof fetch !== 'function' || typeof AbortController !== 'function') {
        // A browser without them: the request fails, after this call as every reply comes.
        setTimeout(() => Module._zumlo_fetch_end(id, 0, 1), 0);
        return;
    }
    const running = Module.zumloFetches || (Module.zumloFetches = new Map());
    const stop = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; stop.abort(); }, timeoutMs);
    running.set(id, stop);
    const end = (status, bytes, failure) => {
        clearTimeout(timer);
        if (running.get(id) !== stop) return;
        running.delete(id);
        if (bytes && bytes.length) {
            const at = Module._zumlo_fetch_body(id, bytes.length);
            if (at) HEAPU8.set(bytes, at);
        }
        Module._zumlo_fetch_end(id, status, failure);
    };
    const tooLarge = () => { stop.abort(); end(0, null, 3); };
    fetch(url, { signal: stop.signal }).then(async (reply) => {
        const announced = Number(reply.headers.get('content-length'));
        if (announced > cap) return tooLarge();
        const parts = [];
        let size = 0;
        if (reply.body) {
            const reader = reply.body.getReader();
            for (;;) {
                const chunk = await reader.read();
                if (chunk.done) break;
                size += chunk.value.length;
                if (size > cap) return tooLarge();
                parts.push(chunk.value);
            }
        }
        const bytes = new Uint8Array(size);
        let at = 0;
        for (const part of parts) { bytes.set(part, at); at += part.length; }
        end(reply.status, bytes, 0);
    }).catch(() => end(0, null, timedOut ? 2 : 1));
});

EM_JS(void, zumlo_fetch_stop, (int id), {
    const stop = Module.zumloFetches && Module.zumloFetches.get(id);
    if (!stop) return;
    Module.zumloFetches.delete(id);
    stop.abort();
});
// clang-format on

namespace zumlo::net {

namespace {

struct FetchState {
    std::vector<HttpRequest*> running;
    int lastId = 0;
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

HttpRequest* owner(int id) {
    if (id == 0) return nullptr;
    for (HttpRequest* r : state().running)
        if (r->impl()->fetch == id) return r;
    return nullptr;
}

}  // namespace

}  // namespace zumlo::net

extern "C" {

// Room for a reply's body (at most the cap) in its request, or null when the request is gone.
EMSCRIPTEN_KEEPALIVE char* zumlo_fetch_body(int id, int size) {
    zumlo::net::HttpRequest* req = zumlo::net::owner(id);
    if (!req || size < 0 || static_cast<size_t>(size) > zumlo::net::Http::MaxBodyBytes) return nullptr;
    req->impl()->body.resize(static_cast<size_t>(size));
    return req->impl()->body.data();
}

// A status of 0 means no reply came (refused, blocked by the browser, timed out, too large); an HTTP error
// status is a reply.
EMSCRIPTEN_KEEPALIVE void zumlo_fetch_end(int id, int status, int failure) {
    zumlo::net::HttpRequest* req = zumlo::net::owner(id);
    if (!req) return;
    zumlo::net::HttpRequest::Impl& im = *req->impl();
    im.fetch = 0;
    im.arrived = true;
    im.status = status;
    im.failed = status == 0 || failure != kFetchReplied;
    if (!im.failed) return;
    im.body.clear();
    switch (failure) {
        case kFetchTimedOut: im.error = "timed out"; break;
        case kFetchTooLarge:
            im.error = "reply larger than " + std::to_string(zumlo::net::Http::MaxBodyBytes) + " bytes";
            break;
        default: im.error = "the request failed"; break;
    }
}

}  // extern "C"

namespace zumlo::net {

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)), impl_(std::make_unique<Impl>()) {}

HttpRequest::~HttpRequest() {
    if (impl_ && impl_->fetch) {
        zumlo_fetch_stop(impl_->fetch);  // aborts a transfer still running
        impl_->fetch = 0;
    }
    std::erase(state().running, this);
    HeldLine::Remove(this);
}

void HttpRequest::finish(bool networkError, std::string error) {
    done_ = true;
    response_.networkError = networkError;
    response_.error = std::move(error);
    if (networkError) response_.body.clear();
    if (impl_->fetch) {
        zumlo_fetch_stop(impl_->fetch);
        impl_->fetch = 0;
    }
    std::erase(state().running, this);
}

namespace {

void Start(HttpRequest& req) {
    if (std::string refusal = Http::RefusalOf(req.url()); !refusal.empty()) {
        req.finish(true, std::move(refusal));
        return;
    }
    FetchState& s = state();
    s.running.push_back(&req);
    s.lastId = s.lastId == 0x7fffffff ? 1 : s.lastId + 1;
    req.impl()->fetch = s.lastId;
    const double timeoutMs = std::clamp(req.impl()->timeoutSeconds, 0.1f, 600.0f) * 1000.0;
    zumlo_fetch_start(s.lastId, req.url().c_str(), timeoutMs, static_cast<double>(Http::MaxBodyBytes));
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
