/*
 * Keeps integer preferences in memory and writes the whole set to a JSON file after each change.
 * Open fills the shared maps and decides whether this run may save; SetInt then updates them and
 * calls save, which a live Batch defers to its end. Entries that are not 32-bit integers are kept
 * apart as JSON text, so that saving does not lose them.
 */
#include "platform/storage/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace zumlo {

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    auto it = values_.find(key);
    // An unchanged value costs no write. A key whose stored value was unreadable is not in
    // `values_`, so setting it does get past this.
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    unreadValues_.erase(key);
    save();
}

bool PlayerPrefs::HasKey(const std::string& key) { return values_.count(key) != 0; }

bool PlayerPrefs::Parse(const std::string& text, std::map<std::string, int>& out, std::string* error,
                        std::vector<BadValue>* bad) {
    auto doc = Json::ParseObject(text, error);
    if (doc.is_discarded()) return false;
    std::map<std::string, int> parsed;
    std::vector<BadValue> refused;
    for (auto& [k, v] : doc.items()) {
        // The unsigned test is needed because 18446744073709551615 read as int64_t turns into -1
        // and would pass the range check.
        if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX &&
            !(v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX))
            parsed[k] = v.get<int>();
        else
            refused.push_back({k, v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
    }
    // Replaced only on success, so a failed parse leaves the caller's map as it was.
    out = std::move(parsed);
    if (bad) *bad = std::move(refused);
    return true;
}

void PlayerPrefs::Open(const std::string& filePath) {
    values_.clear();
    unreadValues_.clear();
    path_ = filePath;
    saving_ = true;
    const Files::ReadResult file = Files::ReadCapped(path_, Files::kMaxDataFileBytes);
    using Status = Files::ReadResult::Status;
    // Saving stays on, so the first change creates the file.
    if (file.status == Status::Missing) return;  // first run
    if (file.status == Status::Unreadable) {
        // Its values may be fine: writing ours over it would lose them for good.
        saving_ = false;
        Log::Warn("preferences file " + path_ + " cannot be read (" + file.error +
                  "); using defaults, and preferences are not saved in this run");
        return;
    }
    std::string error = file.error;
    std::vector<BadValue> bad;
    if (file.status == Status::Ok && Parse(file.text, values_, &error, &bad)) {
        for (const BadValue& b : bad) {
            unreadValues_[b.key] = b.json;
            std::string shown = b.json.size() > 40 ? b.json.substr(0, 40) + "..." : b.json;
            Log::Warn("preferences file " + path_ + ": \"" + b.key + "\" holds " + shown +
                      ", not a 32-bit integer; that key reads as its default");
        }
        return;
    }
    values_.clear();
    // Files too large or not regular also end here. Once the old file is moved, the next save can
    // write a new one at `path_`.
    const std::string aside = Files::KeepAside(path_, "damaged");
    if (aside.empty()) saving_ = false;
    Log::Warn("preferences file " + path_ + " is damaged (" + error + "); using defaults" +
              (aside.empty() ? ", and it could not be moved aside, so preferences are not saved in this run"
                             : ", kept as " + aside));
}

void PlayerPrefs::OpenInMemory() {
    values_.clear();
    unreadValues_.clear();
    // The empty path alone makes saving() false, whatever `saving_` holds.
    path_.clear();
    saving_ = true;
}

PlayerPrefs::Batch::~Batch() {
    // With two nested batches the inner one only lowers the depth to 1; the outer one reaches 0
    // and writes, if a change is waiting.
    if (--batchDepth_ == 0 && batchPending_) {
        batchPending_ = false;
        save();
    }
}

void PlayerPrefs::save() {
    if (!saving()) return;
    if (batchDepth_ > 0) {
        batchPending_ = true;
        return;
    }
    nlohmann::json doc = nlohmann::json::object();
    // Parsed again so that the value goes back as JSON, not as a string holding JSON text.
    for (auto& [k, v] : unreadValues_) doc[k] = Json::Parse(v);
    for (auto& [k, v] : values_) doc[k] = v;
    std::string error;
    // After a failure the values stay in memory, and the next change tries to write them all
    // again.
    if (!Files::WriteAtomic(path_, doc.dump(1), &error))
        Log::Warn("cannot save preferences to " + path_ + ": " + error);
}

}  // namespace zumlo
