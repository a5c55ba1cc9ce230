// The local ad network's settings resource: any text gives settings inside the ranges the network runs with.
#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zumlo::ads;
    const NetworkSettings s = NetworkSettings::Parse(FuzzText(data, size), "fuzz");
    FUZZ_CHECK(s.initLatency >= 0 && s.initLatency <= 3600);
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
        const FormatBehaviour& b = s.of(f);
        FUZZ_CHECK(b.loadLatency >= 0 && b.loadLatency <= 3600);
        FUZZ_CHECK(b.fill >= 0 && b.fill <= 1);
        FUZZ_CHECK(b.length >= 0 && b.length <= 3600);
    }
    zumlo::Log::Clear();
    return 0;
}
