#pragma once
#include <string>

namespace zumlo::net::Http {

// Why a GET of `url` is not started, "" when it may be: only http and https addresses with a host are
// fetched, and while LocalOnly() is on, only loopback hosts. Both the native and the browser client ask it
// first, so the two refuse the same addresses with the same words.
std::string RefusalOf(const std::string& url);

}  // namespace zumlo::net::Http
