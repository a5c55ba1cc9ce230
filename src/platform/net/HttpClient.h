#pragma once
#include <memory>
#include <string>

namespace zumlo::net {

// What one GET came back with. `networkError` covers everything that kept a reply from arriving (refused
// connection, name lookup, time-out, TLS, an oversized reply, an address outside the allowed ones); a reply
// with an HTTP error status is not a network error.
struct HttpResponse {
    bool networkError = false;
    std::string error;
    long status = 0;
    std::string body;
};

// One HTTP GET, driven by Http::Poll from the frame loop (no thread of ours).
// Dropping the last reference aborts the transfer.
class HttpRequest {
public:
    // Starts a GET on an http or https address. `timeoutSeconds` is real time for the whole transfer.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, float timeoutSeconds = 10);

    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    const HttpResponse& response() const { return response_; }

    // Engine bookkeeping.
    struct Impl;
    explicit HttpRequest(std::string url);
    void finish(bool networkError, std::string error);
    Impl* impl() { return impl_.get(); }
    HttpResponse& writableResponse() { return response_; }

private:
    std::string url_;
    bool done_ = false;
    HttpResponse response_;
    std::unique_ptr<Impl> impl_;
};

namespace Http {
// Moves every transfer on without blocking and completes those that ended. Call once per frame.
void Poll();
// Transfers still running or waiting to start.
size_t Active();
// While held, a GET waits in line, without opening the network library, and starts with the first Poll after
// the hold is lifted: the engine holds transfers until its first frame is on the screen. Not held by default.
void HoldTransfers(bool hold);
// Largest reply body accepted; a longer one ends the transfer with a network error.
inline constexpr size_t MaxBodyBytes = 256 * 1024;
// When on, only loopback addresses (localhost, 127.0.0.1, ::1) are fetched; any other address fails at once
// with a network error. Headless test runs switch it on so that nothing reaches the outside network.
void SetLocalOnly(bool on);
bool LocalOnly();
// The host of an address ("" when it cannot be parsed).
std::string HostOf(const std::string& url);
// Opens this file as the HTTP module instead of the game's own, before the first transfer (tests of a module
// that is missing or of another version).
void UseModuleForTest(const std::string& file);
}  // namespace Http

}  // namespace zumlo::net
