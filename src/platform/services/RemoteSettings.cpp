/*
 * Holds one JSON object of settings in static state and replaces it whole, never key by key. Fetch
 * either starts an HTTP request or reads a file at once, and Poll alone raises Completed, so
 * handlers run inside Poll and not inside Fetch. Text from both kinds of source goes through take,
 * which parses before it touches the held values. The getters check the kind of a value on each
 * read. Nothing here takes a lock, so all calls belong on one thread.
 */
#include "platform/services/RemoteSettings.h"

#include <limits>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/Files.h"

namespace zumlo {

namespace {
// With position 0, rfind can match only at the start, so this is a prefix test that does not
// search the rest of the string.
bool isAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }
}  // namespace

bool RemoteSettings::take(const std::string& text, bool* changed, std::string& why) {
    nlohmann::json doc = Json::ParseObject(text, &why);
    if (doc.is_discarded()) return false;
    // Compared before the move, which leaves doc without its content. When parsing fails, neither
    // changed nor values_ is touched.
    if (changed) *changed = doc != values_;
    values_ = std::move(doc);
    return true;
}

bool RemoteSettings::Apply(const std::string& text, const std::string& origin, bool* changed) {
    std::string why;
    if (take(text, changed, why)) return true;
    Log::Warn("Remote settings from " + origin + " are " + why + "; keeping the values held");
    return false;
}

bool RemoteSettings::readFile(const std::string& path, bool inDataFolder, bool* changed) {
    const Files::ReadResult file = Files::ReadCapped(path, Files::kMaxDataFileBytes);
    using Status = Files::ReadResult::Status;
    if (file.status == Status::Missing) return false;
    if (file.status == Status::Unreadable) {
        Log::Warn("Remote settings file " + path + " cannot be read (" + file.error + "); keeping the values held");
        return false;
    }
    // For a status other than Ok the reason is the reader's error; for Ok, take puts the parser's
    // reason here.
    std::string why = file.error;
    if (file.status == Status::Ok && take(file.text, changed, why)) return true;
    // Moved aside, or the same file would be refused at every start; one elsewhere is not ours to move.
    const std::string aside = inDataFolder ? Files::KeepAside(path, "damaged") : "";
    Log::Warn("Remote settings file " + path + " is damaged (" + why + "); keeping the values held" +
              (aside.empty() ? "" : ", kept as " + aside));
    return false;
}

void RemoteSettings::Fetch(const std::string& source, float timeoutSeconds) {
    // A new fetch replaces the previous one: a running request or an unreported result is dropped,
    // and Completed is not raised for it.
    request_.reset();
    pending_.reset();
    if (source.empty()) {
        pending_ = std::make_unique<Pending>(Pending{false, false, 0});
        return;
    }
    if (isAddress(source)) {
        request_ = net::HttpRequest::Get(source, timeoutSeconds);
        return;
    }
    // "remote.json" is looked up in the data folder, "/tmp/remote.json" is used as given. source
    // is not empty here, so front() is valid.
    const bool inDataFolder = source.front() != '/';
    const std::string path = inDataFolder ? Application::persistentDataPath + "/" + source : source;
    bool changed = false;
    const bool reached = readFile(path, inDataFolder, &changed);
    pending_ = std::make_unique<Pending>(Pending{reached, changed, reached ? 200 : 0});
}

void RemoteSettings::Poll() {
    if (request_ && request_->isDone()) {
        const net::HttpResponse& r = request_->response();
        bool reached = false, changed = false;
        if (r.networkError)
            Log::Write("Remote settings: " + r.error);
        else if (r.status != 200)
            Log::Write("Remote settings: HTTP status " + std::to_string(r.status) + "; keeping the values held");
        else
            reached = Apply(r.body, request_->url(), &changed);
        // The status is passed on even when nothing was taken: a 404 reports (false, false, 404),
        // and a 200 whose body is refused reports (false, false, 200).
        pending_ = std::make_unique<Pending>(Pending{reached, changed, static_cast<int>(r.status)});
        request_.reset();
    }
    if (pending_) {
        const Pending p = *pending_;
        // Cleared before the event is raised, so a handler may call Fetch and its new result stays
        // for the next Poll.
        pending_.reset();
        Completed.Raise(p.reached, p.changed, p.response);
    }
}

void RemoteSettings::Reset() {
    // An empty object rather than null, so that a later fetch of {} compares equal and reports no
    // change.
    values_ = nlohmann::json::object();
    request_.reset();
    pending_.reset();
}

bool RemoteSettings::HasKey(const std::string& key) { return values_.contains(key); }

bool RemoteSettings::GetBool(const std::string& key, bool defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_boolean()) return it->get<bool>();
    Log::Warn("Remote setting \"" + key + "\" is not true or false (" + it->dump() + "); using " +
              (defaultValue ? "true" : "false"));
    return defaultValue;
}

int RemoteSettings::GetInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // The library keeps parsed non-negative integers as unsigned, and is_number_integer is true
    // for them too, so this test comes first. 3000000000 is above 2147483647 and falls through to
    // the warning; -5 takes the signed branch; 1.0 is a float and gets the default.
    if (it->is_number_unsigned()) {
        if (it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return it->get<int>();
    } else if (it->is_number_integer()) {
        const auto v = it->get<int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    }
    Log::Warn("Remote setting \"" + key + "\" is not a whole number in range (" + it->dump() + "); using " +
              std::to_string(defaultValue));
    return defaultValue;
}

}  // namespace zumlo
