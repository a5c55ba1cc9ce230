// The preference file: whatever the file holds, the reader either refuses it whole with a reason (not a JSON
// object) or takes every 32-bit integer value and sets each other value aside by its key; what it takes
// survives being written and read again.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/core/Json.h"
#include "platform/storage/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = FuzzText(data, size);
    std::map<std::string, int> out{{"left", 1}};
    std::vector<zumlo::PlayerPrefs::BadValue> bad;
    std::string error;
    const bool ok = zumlo::PlayerPrefs::Parse(text, out, &error, &bad);
    if (!ok) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(out.size() == 1 && out.count("left"));  // a refused file changes nothing
        return 0;
    }
    const auto doc = zumlo::Json::Parse(text);
    FUZZ_CHECK(doc.is_object());
    FUZZ_CHECK(out.size() + bad.size() == doc.size());
    for (const auto& b : bad) {
        FUZZ_CHECK(!out.count(b.key));
        FUZZ_CHECK(!zumlo::Json::Parse(b.json).is_discarded());
    }
    nlohmann::json again = nlohmann::json::object();
    for (auto& [k, v] : out) again[k] = v;
    std::map<std::string, int> reread;
    std::vector<zumlo::PlayerPrefs::BadValue> none;
    FUZZ_CHECK(zumlo::PlayerPrefs::Parse(again.dump(1), reread, &error, &none));
    FUZZ_CHECK(reread == out && none.empty());
    return 0;
}
