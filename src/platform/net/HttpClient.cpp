/*
 * Runs HTTP GETs on libcurl's multi interface, without blocking the frame loop. HttpRequest::Get
 * either puts a request in the held line or passes it to Start, which sets up an easy handle and
 * lists the request as running. Http::Poll starts the held requests, moves the transfers on and
 * completes ended ones through finish; writeBody collects the reply in between. The process-wide
 * MultiState holds raw pointers and owns no request, so finish and the destructor must take a
 * request off its list.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "platform/core/SharedLibrary.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/net/HttpAddress.h"
#include "platform/net/HttpHold.h"

// libcurl is opened with the first transfer (platform/core/SharedLibrary.h); its type-checking wrappers of
// the two variadic calls give way to the plain calls.
#undef curl_easy_setopt
#undef curl_easy_getinfo
// From here on these names go through ZUMLO_LAZY_CALL. A libcurl function newly used below needs
// its own line here, or it is called directly and not through the lazily opened library.
#define curl_easy_cleanup ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_easy_cleanup)
#define curl_easy_getinfo ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_easy_getinfo)
#define curl_easy_init ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_easy_init)
#define curl_easy_setopt ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_easy_setopt)
#define curl_easy_strerror ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_easy_strerror)
#define curl_free ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_free)
#define curl_global_init ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_global_init)
#define curl_multi_add_handle ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_multi_add_handle)
#define curl_multi_info_read ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_multi_info_read)
#define curl_multi_init ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_multi_init)
#define curl_multi_perform ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_multi_perform)
#define curl_multi_remove_handle ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_multi_remove_handle)
#define curl_url ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_url)
#define curl_url_cleanup ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_url_cleanup)
#define curl_url_get ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_url_get)
#define curl_url_set ZUMLO_LAZY_CALL(::zumlo::lazy::Library::Curl, curl_url_set)

namespace zumlo::net {

// libcurl keeps a pointer to errorBuffer while the easy handle lives, so the handle must be
// cleaned up before this struct is destroyed.
struct HttpRequest::Impl {
    CURL* easy = nullptr;
    bool tooLarge = false;
    float timeoutSeconds = 10;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

struct MultiState {
    CURLM* multi = nullptr;
    bool opened = false;
    std::string unavailable;  // why there is no client, when libcurl cannot be opened
    std::vector<HttpRequest*> running;
    bool localOnly = false;

    // Opens libcurl with the first transfer; false (with `unavailable` saying why) when there is none.
    bool Open() {
        if (!opened) {
            // Set before the attempt, so opening is tried once; after a failure later requests are
            // refused with the same stored reason.
            opened = true;
            if (!lazy::Load(lazy::Library::Curl, &unavailable)) return false;
            curl_global_init(CURL_GLOBAL_DEFAULT);
            multi = curl_multi_init();
            if (!multi) unavailable = "libcurl could not start";
        }
        return multi != nullptr;
    }
};

// Kept for the whole process: requests held by other statics may still be released after main returns.
MultiState& state() {
    static MultiState* s = new MultiState;
    return *s;
}

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* req = static_cast<HttpRequest*>(user);
    const size_t n = size * count;
    auto& body = req->writableResponse().body;
    // Checked before appending, so the body never exceeds the limit. With 262,000 bytes held, a
    // chunk of 144 still fits the 262,144 allowed, while one of 145 ends the transfer.
    if (body.size() + n > Http::MaxBodyBytes) {
        req->impl()->tooLarge = true;
        return 0;  // makes libcurl end the transfer with a write error
    }
    body.append(data, n);
    return n;
}

}  // namespace

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)), impl_(std::make_unique<Impl>()) {}

// A request can be destroyed while running or while waiting in the held line. Both lists hold raw
// pointers, so it has to leave them here, or a later Poll would use a dead object. The handle
// leaves the multi handle before its cleanup, the order libcurl requires.
HttpRequest::~HttpRequest() {
    if (impl_ && impl_->easy) {
        MultiState& s = state();
        curl_multi_remove_handle(s.multi, impl_->easy);
        curl_easy_cleanup(impl_->easy);
        impl_->easy = nullptr;
        std::erase(s.running, this);
    }
    HeldLine::Remove(this);
}

// Completes a request and releases its transfer. On a network error a partly received body is
// dropped, so callers do not mistake it for a reply. Requests turned down in Start arrive here
// without an easy handle and have nothing to release.
void HttpRequest::finish(bool networkError, std::string error) {
    done_ = true;
    response_.networkError = networkError;
    response_.error = std::move(error);
    if (networkError) response_.body.clear();
    if (impl_->easy) {
        MultiState& s = state();
        curl_multi_remove_handle(s.multi, impl_->easy);
        curl_easy_cleanup(impl_->easy);
        impl_->easy = nullptr;
        std::erase(s.running, this);
    }
}

namespace {

void Start(MultiState& s, HttpRequest& req) {
    // Opened before the address is checked: HostOf needs libcurl too, and without it a good
    // address would be reported as malformed.
    if (!s.Open()) {
        req.finish(true, "HTTP client unavailable: " + s.unavailable);
        return;
    }
    if (std::string refusal = Http::RefusalOf(req.url()); !refusal.empty()) {
        req.finish(true, std::move(refusal));
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        req.finish(true, "HTTP client unavailable");
        return;
    }
    HttpRequest::Impl* impl = req.impl();
    // libcurl takes a time-out of 0 as no limit, so tiny values are raised to 1 ms: 0.0005 s
    // truncates to 0 and becomes 1. With 30 s the whole transfer gets 30,000 ms but connecting at
    // most 10,000.
    const long timeoutMs = std::max(1L, static_cast<long>(impl->timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_URL, req.url().c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, 10000L));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A loopback-only run must not be redirected to the outside.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, s.localOnly ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    // Applies to redirects alone: the first address may be http, but a redirect to another http
    // address ends in an error.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Zumlo/1.0");
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);  // one-off requests: no idle connection stays open
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, impl->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &req);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &req);
    if (curl_multi_add_handle(s.multi, easy) != CURLM_OK) {
        // impl->easy is not set yet, so finish would not find this handle; it has to be freed
        // here.
        curl_easy_cleanup(easy);
        req.finish(true, "HTTP client could not start the transfer");
        return;
    }
    impl->easy = easy;
    s.running.push_back(&req);
}

}  // namespace

// The request may already be done on return, when Start turned it down. The held line and the
// running list do not keep it alive; the caller's shared_ptr does.
std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, float timeoutSeconds) {
    auto req = std::make_shared<HttpRequest>(url);
    req->impl_->timeoutSeconds = timeoutSeconds;
    MultiState& s = state();
    if (HeldLine::holding()) {
        HeldLine::Add(req.get());
    } else {
        Start(s, *req);
    }
    return req;
}

namespace Http {

void Poll() {
    MultiState& s = state();
    if (HeldLine::holding()) return;
    // TakeAll empties the line before the first Start, and the requests start in the order they
    // were asked for.
    for (HttpRequest* req : HeldLine::TakeAll()) Start(s, *req);
    if (!s.multi || s.running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(s.multi, &stillRunning);
    // An idle window keeps looking at the transfer every few milliseconds until it is done.
    Application::WakeBy(Time::timeAsDouble + 0.02);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out first, because finish removes the handle from the multi
        // handle and msg is not valid after that.
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        HttpRequest* req = nullptr;
        for (HttpRequest* r : s.running)
            if (r->impl()->easy == easy) req = r;
        // The search is over before finish erases the request from s.running, so the loop above
        // does not walk a changing list.
        if (!req) continue;
        if (code == CURLE_OK) {
            long status = 0;
            // Any completed reply counts as success here: a 404 gives status 404 with networkError
            // false.
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            req->writableResponse().status = status;
            req->finish(false, "");
        } else if (req->impl()->tooLarge) {
            req->finish(true, "reply larger than " + std::to_string(MaxBodyBytes) + " bytes");
        } else {
            // libcurl does not fill the buffer for every failure, so an empty one falls back to
            // the general text for the code.
            const char* buf = req->impl()->errorBuffer;
            req->finish(true, buf[0] ? std::string(buf) : std::string(curl_easy_strerror(code)));
        }
    }
}

size_t Active() { return state().running.size() + HeldLine::size(); }

void SetLocalOnly(bool on) { state().localOnly = on; }
bool LocalOnly() { return state().localOnly; }

std::string HostOf(const std::string& url) {
    // May be called before any transfer, so it loads the library itself. Without libcurl the
    // result is the same "" as for an address that cannot be parsed.
    if (!lazy::Load(lazy::Library::Curl)) return "";
    CURLU* u = curl_url();
    if (!u) return "";
    std::string host;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* h = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK && h) {
            // The string belongs to libcurl's allocator: copy it, then release it with curl_free.
            host = h;
            curl_free(h);
        }
    }
    curl_url_cleanup(u);
    return host;
}

}  // namespace Http

}  // namespace zumlo::net
