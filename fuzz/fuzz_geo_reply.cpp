// The country lookup's reply from the network, as the game takes it: cut for the log, then read for a
// two-letter code, or nothing with the reason.
#include <cctype>

#include "FuzzSupport.h"
#include "platform/net/HttpClient.h"
#include "services/GDPR.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No longer reply reaches the game: the client stops a body at its cap.
    if (size > zumlo::net::Http::MaxBodyBytes) return 0;
    const std::string reply = FuzzText(data, size);
    const std::string logged = zumlo::GDPR::ReplyForLog(reply);
    FUZZ_CHECK(reply.empty() == logged.empty());
    std::string problem;
    const std::string code = zumlo::GDPR::CountryCodeOf(reply, &problem);
    if (code.empty()) {
        FUZZ_CHECK(!problem.empty());
    } else {
        FUZZ_CHECK(code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
                   std::isalpha(static_cast<unsigned char>(code[1])));
    }
    return 0;
}
