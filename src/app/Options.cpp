/*
 * Turns the command line into one Options value and holds the usage and version texts.
 * ParseOptions walks the arguments once from left to right, sends numbers through ParseNumber and
 * dates through model::ParseDate, and stops at the first argument it cannot accept. Settings
 * collect in a local value that reaches the caller only when the whole line is good. Nothing is
 * printed here: help and version are only noted as flags, and an error comes back as text for the
 * caller to show.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

#include "model/Daily.h"

namespace zumlo {

namespace {

// Every number on the command line is read here, and only as written: decimal digits (and, for a fraction,
// one point between digits), within [min, max]. No sign, space, exponent or hexadecimal, and nothing that
// wraps: " -5" and 4294967836 are refused, not read as something else.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, T min, T max) {
    size_t digits = 0, points = 0;
    // Checking the form first keeps strtod from accepting signs, exponents or hexadecimal. For a
    // fraction 1.5 passes while .5, 5. and 1.2.3 fail; for an integer type any point fails.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
        } else if (text[i] == '.' && std::is_floating_point_v<T> && points == 0 && i > 0 && i + 1 < text.size()) {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    // Only empty text gets here without a digit, for example the left half of the size x960.
    if (digits == 0) return std::nullopt;
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        // The text is plain by now, so strtod reads just that (the browser build has no floating from_chars).
        value = static_cast<T>(std::strtod(std::string(text).c_str(), nullptr));
        if (!std::isfinite(value)) return std::nullopt;
    } else {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars reports a number too large for T instead of wrapping, so
        // 18446744073709551616, one past the largest seed, is refused.
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace

const char* UsageText() {
    // The defaults 2 and 540x960 repeat the initial values in Options and must change together
    // with them.
    return "Usage: zumlo [options]\n"
           "  --headless           run without a window (virtual clock, no sound card)\n"
           "  --data-dir DIR       keep the saved game and the preferences in DIR\n"
           "  --seed N             seed the random source (reproducible deals)\n"
           "  --script FILE        play the commands of FILE (wait, press, move, release, tap, drag,\n"
           "                       pref, date, screenshot, dump, quit; one per line, # starts a comment)\n"
           "  --screenshot FILE    write the last frame as PNG when the run ends\n"
           "  --dump-state FILE    write the game state as JSON when the run ends\n"
           "  --seconds S          length of a headless run without a script (default 2)\n"
           "  --size WxH           window or screen size in pixels (default 540x960)\n"
           "  --country-lookup URL ask this address for the player's country (QA and tests)\n"
           "  --date YYYY-MM-DD    take this day as today for the daily game (QA and tests)\n"
           "  --verbose            show every log line on the console, not only warnings and errors\n"
           "  --version            show the version\n"
           "  --help               show this text\n";
}

// Joined at compile time, so ZUMLO_VERSION has to be a string literal.
const char* VersionText() { return "zumlo " ZUMLO_VERSION "\n"; }

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error) {
    Options o;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // A repeated option overwrites the earlier one. --help does not end the walk, so a bad option
    // after it still fails the whole line.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so that the loop does not read it as an
        // option. A missing or empty argument gives false and leaves i alone; one that starts with
        // dashes is still taken as the value.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--script") {
            if (!value(o.script)) return fail("--script needs a file");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return fail("--screenshot needs a file");
        } else if (a == "--dump-state") {
            if (!value(o.dumpState)) return fail("--dump-state needs a file");
        } else if (a == "--country-lookup") {
            if (!value(o.countryLookup)) return fail("--country-lookup needs an address");
            // rfind from position 0 can match only at the start, which makes this a prefix test.
            if (o.countryLookup.rfind("http://", 0) != 0 && o.countryLookup.rfind("https://", 0) != 0)
                return fail("--country-lookup takes an http:// or https:// address, not '" + o.countryLookup + "'");
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            const auto n = ParseNumber<uint64_t>(v, 0, std::numeric_limits<uint64_t>::max());
            if (!n) return fail("--seed takes a whole number, not '" + v + "'");
            o.seed = *n;
            // Tells a given --seed 0 from no seed at all, since both leave 0 in seed.
            o.seedGiven = true;
        } else if (a == "--date") {
            if (!value(v)) return fail("--date needs a date YYYY-MM-DD");
            o.date = model::ParseDate(v);
            if (!o.date) return fail("--date takes a day YYYY-MM-DD from 1970-01-01 to 9999-12-31, not '" + v + "'");
        } else if (a == "--seconds") {
            if (!value(v)) return fail("--seconds needs a number");
            const auto s = ParseNumber<double>(v, 0, 86400);
            if (!s) return fail("--seconds takes a number of seconds from 0 to 86400, not '" + v + "'");
            o.seconds = static_cast<float>(*s);
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WxH");
            // 540x960 splits into 540 and 960. Without the npos tests below, a text with no x
            // would be taken whole for both halves, because npos + 1 wraps to 0, and 960 would
            // pass as 960x960.
            const size_t x = v.find('x');
            const auto w =
                x == std::string::npos ? std::nullopt : ParseNumber<int>(std::string_view(v).substr(0, x), 120, 8192);
            const auto h =
                x == std::string::npos ? std::nullopt : ParseNumber<int>(std::string_view(v).substr(x + 1), 160, 8192);
            if (!w || !h) return fail("--size takes WxH between 120x160 and 8192x8192, not '" + v + "'");
            o.width = *w;
            o.height = *h;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    out = o;
    return true;
}

}  // namespace zumlo
