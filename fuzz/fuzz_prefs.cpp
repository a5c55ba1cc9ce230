// The preference file: whatever the file holds, the reader either takes every key as a 32-bit integer or
// refuses the whole file with a reason; what it takes survives being written and read again.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/storage/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = FuzzText(data, size);
    std::map<std::string, int> out{{"left", 1}};
    std::string error;
    const bool ok = zumlo::PlayerPrefs::Parse(text, out, &error);
    if (!ok) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(out.size() == 1 && out.count("left"));  // a refused file changes nothing
        return 0;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : out) doc[k] = v;
    std::map<std::string, int> again;
    FUZZ_CHECK(zumlo::PlayerPrefs::Parse(doc.dump(1), again, &error));
    FUZZ_CHECK(again == out);
    return 0;
}
