// The command line: any list of arguments is either taken, with values the game can run with, or refused
// with a reason.
#include <cmath>
#include <vector>

#include "FuzzSupport.h"
#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One argument a line.
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) args.push_back(current);
    zumlo::Options opts;
    std::string error;
    if (!zumlo::ParseOptions(args, opts, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(opts.width > 0 && opts.height > 0);
    FUZZ_CHECK(std::isfinite(opts.seconds) && opts.seconds >= 0);
    return 0;
}
