// The country lookup's reply from the network: a two-letter code, or nothing with the reason.
#include <cctype>

#include "FuzzSupport.h"
#include "services/GDPR.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    const std::string code = zumlo::GDPR::CountryCodeOf(FuzzText(data, size), &problem);
    if (code.empty()) {
        FUZZ_CHECK(!problem.empty());
    } else {
        FUZZ_CHECK(code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
                   std::isalpha(static_cast<unsigned char>(code[1])));
    }
    return 0;
}
