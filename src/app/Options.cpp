/*
 * Turns the command line into an Options value and holds the help and version texts. ParseOptions
 * goes through the arguments once, left to right, and stops at the first bad one with a message
 * that names the option. It only records what was asked for; acting on it is left to the caller.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zumlo {

const char* UsageText() {
    return "Usage: zumlo [options]\n"
           "  --headless           run without a window (virtual clock, no sound card)\n"
           "  --data-dir DIR       keep the saved game and the preferences in DIR\n"
           "  --seed N             seed the random source (reproducible deals)\n"
           "  --script FILE        play the commands of FILE (wait, press, move, release, tap, drag,\n"
           "                       pref, screenshot, dump, quit; one per line, # starts a comment)\n"
           "  --screenshot FILE    write the last frame as PNG when the run ends\n"
           "  --dump-state FILE    write the game state as JSON when the run ends\n"
           "  --seconds S          length of a headless run without a script (default 2)\n"
           "  --size WxH           window or screen size in pixels (default 540x960)\n"
           "  --country-lookup URL ask this address for the player's country (QA and tests)\n"
           "  --verbose            show every log line on the console, not only warnings and errors\n"
           "  --version            show the version\n"
           "  --help               show this text\n";
}

// The literals are joined at compile time, so ZUMLO_VERSION must be defined as a quoted string.
const char* VersionText() { return "zumlo " ZUMLO_VERSION "\n"; }

// Expects the arguments without the program name, which would count as an unknown option.
// Everything is collected in a local copy, so `out` stays untouched on failure. When an option is
// repeated, the last one counts.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error) {
    Options o;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument, whatever it looks like, and moves `i` past it. A missing or
        // empty one is refused.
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
            // rfind from position 0 matches only at the start of the text. The comparison is
            // case-sensitive.
            if (o.countryLookup.rfind("http://", 0) != 0 && o.countryLookup.rfind("https://", 0) != 0)
                return fail("--country-lookup takes an http:// or https:// address, not '" + o.countryLookup + "'");
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            // strtoull reports overflow through errno but never clears it, so an old error would
            // reject a good number.
            errno = 0;
            char* end = nullptr;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // The end check refuses "12x". The sign needs its own check, since strtoull accepts
            // "-1" and wraps it to the largest value.
            if (errno != 0 || *end != '\0' || v[0] == '-') return fail("--seed takes a whole number, not '" + v + "'");
            o.seed = n;
            // Tells a seed that was asked for, 0 included, from none; PlayerRun takes the clock
            // only in the second case.
            o.seedGiven = true;
        } else if (a == "--seconds") {
            if (!value(v)) return fail("--seconds needs a number");
            char* end = nullptr;
            const double s = std::strtod(v.c_str(), &end);
            // strtod also reads "inf" and "nan". A NaN would pass both range comparisons, hence
            // isfinite.
            if (*end != '\0' || !std::isfinite(s) || s < 0 || s > 86400)
                return fail("--seconds takes a number of seconds from 0 to 86400, not '" + v + "'");
            o.seconds = static_cast<float>(s);
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WxH");
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c catches trailing text: "540x960" converts two items, "540x960px" three
            // and "540x" only one, so just the first is accepted.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 120 || h < 160 || w > 8192 || h > 8192)
                return fail("--size takes WxH between 120x160 and 8192x8192, not '" + v + "'");
            o.width = w;
            o.height = h;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    out = o;
    return true;
}

}  // namespace zumlo
