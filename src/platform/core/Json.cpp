#include "platform/core/Json.h"

namespace zumlo::Json {

namespace {

const nlohmann::json kDiscarded(nlohmann::json::value_t::discarded);

std::string TooDeep() { return "nested more than " + std::to_string(kMaxDepth) + " levels deep"; }

// Discarded when the text is not JSON or too deep; `tooDeep` says which.
nlohmann::json ParseLimited(std::string_view text, bool& tooDeep) {
    tooDeep = false;
    // The callback's depth counts the containers around a value, the outermost one being at 0. Once too deep
    // nothing more is kept, so a long deep document costs no memory either.
    auto limit = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), limit, false);
    if (tooDeep) return kDiscarded;
    return doc;
}

}  // namespace

nlohmann::json Parse(std::string_view text, std::string* error) {
    bool tooDeep = false;
    nlohmann::json doc = ParseLimited(text, tooDeep);
    if (doc.is_discarded() && error) *error = tooDeep ? TooDeep() : "not JSON";
    return doc;
}

nlohmann::json ParseObject(std::string_view text, std::string* error) {
    bool tooDeep = false;
    nlohmann::json doc = ParseLimited(text, tooDeep);
    if (doc.is_object()) return doc;
    if (error) *error = tooDeep ? TooDeep() : "not a JSON object";
    return kDiscarded;
}

}  // namespace zumlo::Json
