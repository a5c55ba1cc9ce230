#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Event.h"

namespace zumlo {

namespace net {
class HttpRequest;
}

// Named booleans and integers delivered from outside, with a completion event. The source is an http(s)
// address or a file (a JSON object of key -> value). Completion is reported from Poll on the frame loop,
// after every fetch, whether or not it reached its source; a failed fetch keeps the values last received.
class RemoteSettings {
public:
    // Arguments: reached its source, the values changed, the server's response code (200 for a file read,
    // 0 when nothing was reached).
    static inline Event<bool, bool, int> Completed;

    // Starts a fetch. "" completes with whatever is held (nothing at first).
    static void Fetch(const std::string& source, float timeoutSeconds = 10);
    static void Poll();
    // Forgets every value and any fetch under way.
    static void Reset();

    static bool HasKey(const std::string& key);
    // A key that is absent answers the default; one of the wrong kind writes one log line and answers the
    // default as well.
    static bool GetBool(const std::string& key, bool defaultValue);
    static int GetInt(const std::string& key, int defaultValue);

    // Replaces the values from text; false (and one log line) when it is not a JSON object or nests too deep.
    static bool Apply(const std::string& text, const std::string& origin, bool* changed = nullptr);

private:
    static bool take(const std::string& text, bool* changed, std::string& why);
    static bool readFile(const std::string& path, bool inDataFolder, bool* changed);

    static inline nlohmann::json values_ = nlohmann::json::object();
    static inline std::shared_ptr<net::HttpRequest> request_;
    struct Pending {
        bool reached;
        bool changed;
        int response;
    };
    static inline std::unique_ptr<Pending> pending_;
};

}  // namespace zumlo
