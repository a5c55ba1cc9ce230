#include "platform/storage/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace zumlo {

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    save();
}

bool PlayerPrefs::HasKey(const std::string& key) { return values_.count(key) != 0; }

bool PlayerPrefs::Parse(const std::string& text, std::map<std::string, int>& out, std::string* error) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    std::map<std::string, int> parsed;
    for (auto& [k, v] : doc.items()) {
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) {
            if (error) *error = "value of \"" + k + "\" is not a 32-bit integer";
            return false;
        }
        parsed[k] = v.get<int>();
    }
    out = std::move(parsed);
    return true;
}

void PlayerPrefs::Open(const std::string& filePath) {
    values_.clear();
    path_ = filePath;
    auto text = Files::ReadAll(path_);
    if (!text) return;  // first run
    std::string error;
    if (!Parse(*text, values_, &error)) {
        values_.clear();
        const std::string aside = Files::KeepAside(path_, "damaged");
        Log::Warn("preferences file " + path_ + " is damaged (" + error + "); using defaults" +
                  (aside.empty() ? "" : ", kept as " + aside));
    }
}

void PlayerPrefs::OpenInMemory() {
    values_.clear();
    path_.clear();
}

void PlayerPrefs::save() {
    if (path_.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_) doc[k] = v;
    std::string error;
    if (!Files::WriteAtomic(path_, doc.dump(1), &error))
        Log::Warn("cannot save preferences to " + path_ + ": " + error);
}

}  // namespace zumlo
