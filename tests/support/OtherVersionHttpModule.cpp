// An HTTP module built for another version of the game: its entry point answers with a table of another
// version, whatever it is asked for.
#include "platform/net/HttpModule.h"

namespace {
const zumlo::net::HttpModule kOther{zumlo::net::kHttpModuleVersion + 1, nullptr, nullptr, nullptr, nullptr, nullptr};
}

extern "C" __attribute__((visibility("default"))) const zumlo::net::HttpModule* zumlo_http_module(int) {
    return &kOther;
}
