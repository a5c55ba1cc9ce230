// The services' settings asset: any text gives a full set of settings, with every time inside 0..3600 s.
#include <cmath>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "services/TobrekSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto s = zumlo::TobrekSettings::Parse(FuzzText(data, size), "fuzz");
    FUZZ_CHECK(s != nullptr);
    for (float t : {s->FPSCheckDelay, s->FPSCheckTime, s->CountryLookupTimeout})
        FUZZ_CHECK(std::isfinite(t) && t >= 0 && t <= 3600);
    zumlo::Log::Clear();
    return 0;
}
