// The HTTP module: GETs through libcurl's multi interface, driven from the frame loop (no thread of ours).
#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "platform/net/HttpModule.h"

namespace zumlo::net {

// libcurl keeps raw pointers to this object and to `errorBuffer` while the handle lives, so it
// stays at one heap address until Detach has cleaned the handle up. A null `easy` means the
// transfer is already detached.
struct HttpTransfer {
    CURL* easy = nullptr;
    size_t maxBody = 0;
    bool tooLarge = false, done = false;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

struct Multi {
    CURLM* multi = nullptr;
    // Borrowed pointers to the transfers still attached to the multi handle; Release is what frees
    // them.
    std::vector<HttpTransfer*> running;
};

Multi& multi() {
    // Set up by the first call. The global init has to come before the multi handle is made; if
    // that handle comes back null, Start turns it into an error.
    static Multi* m = [] {
        auto* made = new Multi;  // kept for the process: transfers may be released after main returns
        curl_global_init(CURL_GLOBAL_DEFAULT);
        made->multi = curl_multi_init();
        return made;
    }();
    return *m;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    const size_t n = size * count;
    // The bound is inclusive and is checked before appending: with maxBody 100 and 90 bytes held,
    // a chunk of 10 fits and one of 11 ends the transfer.
    if (t->response.body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // makes libcurl end the transfer with a write error
    }
    t->response.body.append(data, n);
    return n;
}

// May run twice for one transfer, from Perform at its end and from Release later; the null handle
// makes the second call do nothing. libcurl wants an easy handle out of the multi before it is
// cleaned up.
void Detach(HttpTransfer* t) {
    if (!t->easy) return;
    Multi& m = multi();
    curl_multi_remove_handle(m.multi, t->easy);
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;
    std::erase(m.running, t);
}

HttpTransfer* Start(const char* url, long timeoutMs, bool followRedirects, size_t maxBody, std::string* error) {
    Multi& m = multi();
    CURL* easy = m.multi ? curl_easy_init() : nullptr;
    if (!easy) {
        *error = "libcurl could not start";
        return nullptr;
    }
    auto* t = new HttpTransfer;
    t->maxBody = maxBody;
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Connecting gets at most ten seconds of the whole allowance: 4000 stays 4000, 30000 becomes
    // 10000.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, 10000L));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    // A redirect may lead only to https, even when the first address was plain http.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Zumlo/1.0");
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);  // one-off requests: no idle connection stays open
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
    // The transfer is not in `running` yet, so a failure here frees both parts directly.
    if (curl_multi_add_handle(m.multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        delete t;
        *error = "HTTP client could not start the transfer";
        return nullptr;
    }
    m.running.push_back(t);
    return t;
}

void Perform() {
    Multi& m = multi();
    if (m.running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(m.multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        const auto found = std::find_if(m.running.begin(), m.running.end(),
                                        [&](HttpTransfer* t) { return t->easy == msg->easy_handle; });
        if (found == m.running.end()) continue;
        HttpTransfer* t = *found;
        const CURLcode code = msg->data.result;
        // Only the transport is judged here: a 404 also arrives as CURLE_OK, with its body, and is
        // told apart by `status`.
        if (code == CURLE_OK) {
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->response.status);
        } else {
            t->response.networkError = true;
            t->response.body.clear();
            // Checked first, since libcurl itself would report just a write error for the chunk
            // that WriteBody refused.
            if (t->tooLarge)
                t->response.error = "reply larger than " + std::to_string(t->maxBody) + " bytes";
            else
                t->response.error = t->errorBuffer[0] ? std::string(t->errorBuffer) : curl_easy_strerror(code);
        }
        t->done = true;
        // This also erases the entry from `running`, which invalidates `found`, so each message
        // does its own search.
        Detach(t);  // msg is not read after this
    }
}

// Moves the response out, so the outcome can be collected once; the transfer itself still has to
// be released.
bool Finished(HttpTransfer* t, HttpResponse* out) {
    if (!t->done) return false;
    *out = std::move(t->response);
    return true;
}

void Release(HttpTransfer* t) {
    Detach(t);
    delete t;
}

std::string HostOf(const char* url) {
    CURLU* u = curl_url();
    if (!u) return "";
    std::string host;
    // With no flags the address must carry its scheme: "example.com/a" fails to parse and gives
    // "".
    if (curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK) {
        char* h = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK && h) {
            host = h;
            curl_free(h);
        }
    }
    curl_url_cleanup(u);
    return host;
}

// Filled by position, so the order must match the fields of HttpModule.
const HttpModule kModule{kHttpModuleVersion, &Start, &Perform, &Finished, &Release, &HostOf};

}  // namespace

}  // namespace zumlo::net

// C linkage keeps the symbol's plain name, which a lookup by kHttpModuleEntry depends on. The
// version goes in as an argument so that a mismatch yields null before a table of another layout
// is read.
extern "C" __attribute__((visibility("default"))) const zumlo::net::HttpModule* zumlo_http_module(int version) {
    return version == zumlo::net::kHttpModuleVersion ? &zumlo::net::kModule : nullptr;
}
