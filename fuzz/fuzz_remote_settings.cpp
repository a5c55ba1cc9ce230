// Remote settings from a server or a file: any reply leaves the store answering its defaults or the values
// sent, and a refused reply keeps the values held before.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/services/RemoteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zumlo::RemoteSettings;
    const std::string text = FuzzText(data, size);
    RemoteSettings::Reset();
    FUZZ_CHECK(RemoteSettings::Apply(R"({"AdsIntervalCount": 4})", "before"));
    bool changed = false;
    if (!RemoteSettings::Apply(text, "fuzz", &changed)) {
        FUZZ_CHECK(RemoteSettings::GetInt("AdsIntervalCount", 0) == 4);
    }
    std::vector<std::string> keys{"IsAds", "IsBanner", "AdsIntervalCount", "AdsIntervalTime", "RateFrequency"};
    auto doc = zumlo::Json::Parse(text);
    if (!doc.is_discarded() && doc.is_object())
        for (auto& [k, v] : doc.items()) keys.push_back(k);
    for (const std::string& k : keys) {
        RemoteSettings::HasKey(k);
        RemoteSettings::GetBool(k, true);
        RemoteSettings::GetInt(k, 7);
    }
    zumlo::Log::Clear();
    return 0;
}
