/*
 * Decides whether a GET may start, testing the scheme, then the host, then the loopback rule, and
 * returns the first objection found.
 */
#include "platform/net/HttpAddress.h"

#include <algorithm>
#include <cctype>

#include "platform/net/HttpClient.h"

namespace zumlo::net::Http {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isLoopback(const std::string& host) {
    const std::string h = lower(host);
    // libcurl reports an IPv6 host with its brackets, hence both spellings.
    return h == "localhost" || h == "127.0.0.1" || h == "::1" || h == "[::1]";
}

}  // namespace

std::string RefusalOf(const std::string& url) {
    // Without a colon the whole string counts as the scheme and fails the next test.
    const std::string scheme = lower(url.substr(0, url.find(':')));
    if ((scheme != "http" && scheme != "https") || url.find("://") == std::string::npos)
        return "not an http or https address: " + url;
    const std::string host = HostOf(url);
    if (host.empty()) return "malformed address: " + url;
    if (LocalOnly() && !isLoopback(host)) return "outside network switched off; not fetching " + host;
    return "";
}

}  // namespace zumlo::net::Http
