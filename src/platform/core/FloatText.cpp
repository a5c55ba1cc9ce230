/*
 * Produces float text that parses back to the same value, through to_chars on native builds and
 * through a search with snprintf and strtof under Emscripten.
 */
#include "platform/core/FloatText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace zumlo {

std::string ShortestFloatText(float value) {
#ifndef __EMSCRIPTEN__
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
#else
    return ShortestFloatTextByPrintf(value);
#endif
}

std::string ShortestFloatTextByPrintf(float value) {
    // The shorter of the fewest fixed decimals and the fewest significant digits that read back as the value.
    char fixed[64] = "", sci[32] = "";
    for (int decimals = 0; decimals <= 12; ++decimals) {
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(fixed, nullptr) == value) break;
        // Cleared after each miss, so a value such as 1e-20, which 12 decimals cannot show, falls
        // through to the %g text.
        fixed[0] = '\0';
    }
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(sci, nullptr) == value) break;
    }
    const std::string a = fixed, b = sci;
    // A tie goes to the fixed form; 100 gives "100" over "1e+02".
    return !a.empty() && a.size() <= b.size() ? a : b;
}

}  // namespace zumlo
