#pragma once
#include <cstddef>
#include <string>

#include "platform/net/HttpClient.h"

namespace zumlo::net {

// The desktop build's transfers run in a module of ours (zumlo-http.so, linked against libcurl), opened with
// the first transfer: libcurl and the two dozen libraries it brings load only once the game asks the network
// something, and a module that cannot be opened is a network error, never the end of the run.
// The module is reached through one entry point, which answers only for the interface version it was built
// with; raise kHttpModuleVersion whenever HttpModule changes.
inline constexpr int kHttpModuleVersion = 1;
inline constexpr char kHttpModuleEntry[] = "zumlo_http_module";
inline constexpr char kHttpModuleFile[] = "zumlo-http.so";

struct HttpTransfer;  // one GET inside the module

struct HttpModule {
    int version;
    // Starts a GET; null with `error` when it cannot start.
    HttpTransfer* (*start)(const char* url, long timeoutMs, bool followRedirects, size_t maxBody, std::string* error);
    // Moves every transfer on without blocking.
    void (*perform)();
    // True once the transfer ended; `out` then holds its outcome.
    bool (*finished)(HttpTransfer* transfer, HttpResponse* out);
    // Aborts the transfer if it still runs, and frees it.
    void (*release)(HttpTransfer* transfer);
    // The host of an address ("" when it cannot be parsed).
    std::string (*hostOf)(const char* url);
};

// The entry point's type: the module's table for `version`, or null when it was built for another one.
using HttpModuleEntry = const HttpModule* (*)(int version);

}  // namespace zumlo::net
