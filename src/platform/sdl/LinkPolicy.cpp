/*
 * Decides on links as plain text, without opening them or keeping state. IsOpenableURL accepts
 * only http and https, so a store link has to go through DesktopLink before it can pass.
 * LoggableURL serves display only, since its result may be altered or cut.
 */
#include "platform/sdl/LinkPolicy.h"

#include <cctype>

namespace zumlo::sdl {

namespace {
// `prefix` must be lower case, as only `s` is folded.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool IsOpenableURL(const std::string& url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() > 2048) return false;
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f) return false;
    // A host must follow: something other than a path, query or fragment, and not a bare user part.
    const size_t hostEnd = url.find_first_of("/?#", rest);
    std::string authority = url.substr(rest, hostEnd == std::string::npos ? std::string::npos : hostEnd - rest);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (const size_t colon = authority.rfind(':');
        colon != std::string::npos && authority.find(']') == std::string::npos)
        authority = authority.substr(0, colon);
    return !authority.empty();
}

std::string DesktopLink(const std::string& url) {
    static const std::string kStorePage = "https://play.google.com/store/apps/details";
    if (!StartsWithNoCase(url, "market://details?")) return url;
    // The rest starts at the question mark, so "?id=a" is carried over whole.
    return kStorePage + url.substr(std::string("market://details").size());
}

std::string LoggableURL(const std::string& url) {
    constexpr size_t kMax = 200;
    std::string out;
    for (size_t i = 0; i < url.size() && i < kMax; ++i) {
        const unsigned char ch = static_cast<unsigned char>(url[i]);
        out += (ch < 0x20 || ch == 0x7f) ? '?' : url[i];
    }
    if (url.size() > kMax) out += "...";
    return out;
}

}  // namespace zumlo::sdl
