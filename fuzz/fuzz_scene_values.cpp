// The designer's scene values: every read of a damaged or odd section answers a value inside the range the
// caller asked for (or the caller's default), never anything else.
#include <cmath>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "scene/SceneValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = FuzzText(data, size);
    zumlo::SceneValues values;
    values.LoadSection("s", text);
    // A key the document normally lacks and the empty key come first, then the document's own
    // keys, so the reads below meet absent values as well as present ones of whatever type the
    // input holds.
    std::vector<std::string> keys{"missing", ""};
    auto doc = zumlo::Json::Parse(text);
    if (!doc.is_discarded() && doc.is_object())
        for (auto& [k, v] : doc.items()) keys.push_back(k);
    for (const std::string& key : keys) {
        // The defaults here lie inside the ranges asked for (0.5 in 0..1, 3 in -5..5), so the
        // checks hold whether a stored value or the default comes back.
        const float f = values.Float("s", key, 0.5f, 0, 1);
        FUZZ_CHECK(f >= 0 && f <= 1);
        const int i = values.Int("s", key, 3, -5, 5);
        FUZZ_CHECK(i >= -5 && i <= 5);
        values.String("s", key, "def");
        values.Colour("s", key, {1, 2, 3, 4});
        // Two default colours match the minimum of 2, so falling back on them passes the size
        // check too.
        const auto colours = values.Colours("s", key, {{}, {}}, 2);
        FUZZ_CHECK(colours.size() >= 2);
        const auto floats = values.Floats("s", key, {1, 2, 3}, 3, 0, 10);
        FUZZ_CHECK(floats.size() == 3);
        for (float x : floats) FUZZ_CHECK(x >= 0 && x <= 10);
        const zumlo::Curve curve = values.CurveNamed("s", key, zumlo::Curves::Linear);
        FUZZ_CHECK(curve != nullptr);
        const float c = curve(0.5f);
        FUZZ_CHECK(std::isfinite(c));
    }
    // The raw input also serves as a colour text; accepted or refused are both fine, so the result
    // is dropped.
    zumlo::Color32 colour;
    zumlo::SceneValues::ParseColour(text, colour);
    zumlo::Log::Clear();
    return 0;
}
