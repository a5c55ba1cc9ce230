#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zumlo::Json {

// No file or reply of the game nests anywhere near this deep. Deeper documents are refused while they are
// parsed: printing, comparing and copying a value recurse once per level, and a few thousand levels end the
// run on a stack overflow.
inline constexpr int kMaxDepth = 64;

// Every reader of outside JSON (files, replies, settings) parses through here. A text that is not JSON, or
// whose arrays and objects nest more than kMaxDepth levels, gives a discarded value, and `error` says which as
// a phrase that follows "is" ("not JSON", "nested more than 64 levels deep").
nlohmann::json Parse(std::string_view text, std::string* error = nullptr);
// The same for a document that has to be one object: anything else is discarded too, as "not a JSON object".
nlohmann::json ParseObject(std::string_view text, std::string* error = nullptr);

}  // namespace zumlo::Json
