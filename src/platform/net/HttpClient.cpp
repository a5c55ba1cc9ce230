/*
 * Runs HTTP GETs through a separately loaded module that does the network work. Get puts a request
 * in the held line or passes it to Start, which either finishes it at once with an error or hands
 * it to the module and lists it as running. Poll starts the requests released from the line, moves
 * the running ones on and finishes those that ended. Both lists hold plain pointers that do not
 * keep a request alive, so a request has to leave them before it is destroyed.
 */
#include "platform/net/HttpClient.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/net/HttpAddress.h"
#include "platform/net/HttpHold.h"
#include "platform/net/HttpModule.h"

namespace zumlo::net {

struct HttpRequest::Impl {
    // Set only while the module has a transfer for this request; null before the start and after
    // Release.
    HttpTransfer* transfer = nullptr;
    float timeoutSeconds = 10;
};

namespace {

struct ModuleState {
    bool opened = false;
    const HttpModule* module = nullptr;
    std::string unavailable;  // why there is no client, when the module cannot be opened
    std::string fileForTest;
    std::vector<HttpRequest*> running;
    bool localOnly = false;

    std::vector<std::string> Candidates() const {
        if (!fileForTest.empty()) return {fileForTest};
        char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        // When the path of the binary cannot be read, the bare file name is left to dlopen to
        // find.
        if (n <= 0) return {kHttpModuleFile};
        std::string dir(self, static_cast<size_t>(n));
        // Keeps the slash: "/opt/game/bin/app" becomes "/opt/game/bin/". readlink adds no
        // terminator, which is why the string above is built from its length.
        dir.erase(dir.rfind('/') + 1);
        // Beside the binary in a build folder; where the install puts it, relative to the binary, otherwise.
        return {dir + kHttpModuleFile, dir + ZUMLO_INSTALLED_MODULES + "/" + kHttpModuleFile};
    }

    // Opens the module with the first transfer; false (with `unavailable` saying why) when there is none.
    bool Open() {
        if (opened) return module != nullptr;
        // Set before trying, so a failure is final: later requests get the same reason without
        // another search, and a test file named afterwards has no effect.
        opened = true;
        void* handle = nullptr;
        std::string tried;
        for (const std::string& file : Candidates()) {
            handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle) {
                tried = file;
                break;
            }
            const char* why = ::dlerror();
            tried = file;
            // Each failed candidate overwrites the reason, so the last one tried is the one
            // reported.
            unavailable = "cannot open " + file + (why ? std::string(": ") + why : std::string());
        }
        if (!handle) return false;
        const auto entry = reinterpret_cast<HttpModuleEntry>(::dlsym(handle, kHttpModuleEntry));
        const HttpModule* m = entry ? entry(kHttpModuleVersion) : nullptr;
        // The version is checked in the returned table as well as passed to the entry point, so a
        // module that ignores the argument is still turned away.
        if (!m || m->version != kHttpModuleVersion) {
            unavailable = tried + " is not this version's HTTP module";
            ::dlclose(handle);
            return false;
        }
        module = m;  // open for the rest of the process
        return true;
    }
};

// Kept for the whole process: requests held by other statics may still be released after main returns.
ModuleState& state() {
    static ModuleState* s = new ModuleState;
    return *s;
}

// Can be called repeatedly, as finish and the destructor both do. A non-null transfer implies that
// the module was opened.
void Release(HttpRequest::Impl& impl) {
    if (!impl.transfer) return;
    state().module->release(impl.transfer);
    impl.transfer = nullptr;
}

void Start(ModuleState& s, HttpRequest& req) {
    // Comes before the address check, so a missing module is the error reported even for an
    // address that would be refused.
    if (!s.Open()) {
        req.finish(true, "HTTP client unavailable: " + s.unavailable);
        return;
    }
    if (std::string refusal = Http::RefusalOf(req.url()); !refusal.empty()) {
        req.finish(true, std::move(refusal));
        return;
    }
    HttpRequest::Impl* impl = req.impl();
    // The cast truncates: 2.5 s gives 2500 ms, while 0.0004 s, zero or a negative time would give
    // 0 or less and is raised to 1 ms.
    const long timeoutMs = std::max(1L, static_cast<long>(impl->timeoutSeconds * 1000));
    std::string error;
    // A loopback-only run must not be redirected to the outside.
    impl->transfer = s.module->start(req.url().c_str(), timeoutMs, !s.localOnly, Http::MaxBodyBytes, &error);
    if (!impl->transfer) {
        req.finish(true, error);
        return;
    }
    s.running.push_back(&req);
}

}  // namespace

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)), impl_(std::make_unique<Impl>()) {}

// The request may be running, waiting in the held line or in neither; removing it from both covers
// each case and keeps Poll from meeting a dangling pointer.
HttpRequest::~HttpRequest() {
    if (impl_) {
        Release(*impl_);
        std::erase(state().running, this);
    }
    HeldLine::Remove(this);
}

void HttpRequest::finish(bool networkError, std::string error) {
    done_ = true;
    response_.networkError = networkError;
    response_.error = std::move(error);
    // A reply cut short by a network error leaves no partial body for the caller to read.
    if (networkError) response_.body.clear();
    Release(*impl_);
    std::erase(state().running, this);
}

// The result may already be done on return, for instance when the address is refused, so callers
// look at isDone() rather than expect a later change.
std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, float timeoutSeconds) {
    auto req = std::make_shared<HttpRequest>(url);
    req->impl_->timeoutSeconds = timeoutSeconds;
    if (HeldLine::holding()) {
        HeldLine::Add(req.get());
    } else {
        Start(state(), *req);
    }
    return req;
}

namespace Http {

void Poll() {
    ModuleState& s = state();
    // A hold also stops the transfers already running from being moved on here, not only the
    // waiting ones from starting.
    if (HeldLine::holding()) return;
    // TakeAll empties the line before the first start, so each waiting request is started once.
    for (HttpRequest* req : HeldLine::TakeAll()) Start(s, *req);
    if (!s.module || s.running.empty()) return;
    s.module->perform();
    // An idle window keeps looking at the transfer every few milliseconds until it is done.
    Application::WakeBy(Time::timeAsDouble + 0.02);
    // A copy, because finish erases the request from `s.running` while this loop goes through it.
    const std::vector<HttpRequest*> running = s.running;
    for (HttpRequest* req : running) {
        HttpResponse outcome;
        if (!s.module->finished(req->impl()->transfer, &outcome)) continue;
        req->writableResponse() = std::move(outcome);
        const bool networkError = req->response().networkError;
        // Copied out because finish writes the error back into this same response.
        std::string error = req->response().error;
        req->finish(networkError, std::move(error));
    }
}

// A request is in one list or the other, so the sum counts none twice.
size_t Active() { return state().running.size() + HeldLine::size(); }

void SetLocalOnly(bool on) { state().localOnly = on; }
bool LocalOnly() { return state().localOnly; }

std::string HostOf(const std::string& url) {
    ModuleState& s = state();
    // The module does the parsing, so this call may open it before any transfer has; with no
    // module the answer is "".
    return s.Open() ? s.module->hostOf(url.c_str()) : "";
}

void UseModuleForTest(const std::string& file) { state().fileForTest = file; }

}  // namespace Http

}  // namespace zumlo::net
