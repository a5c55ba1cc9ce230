#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zumlo {

struct Options {
    bool headless = false;
    bool help = false;
    std::string dataDir;  // "" = the platform's folder for this game's data
    uint64_t seed = 0;    // 0 = from the clock
    bool seedGiven = false;
    std::string script;      // play script, see Script.h
    std::string screenshot;  // PNG written when the run ends
    std::string dumpState;   // JSON written when the run ends
    float seconds = 2;       // how long a headless run without a script plays
    int width = 540, height = 960;
    std::string countryLookup;  // "" = the settings asset's address
    bool version = false;
    bool verbose = false;
    std::optional<int> date;  // the day the daily game takes as today (days since 1970-01-01); none: the clock  //
                              // every log line on the console, not only warnings and errors
};

// Reads the command line. On a bad option: false, and `error` says which and why.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error);

const char* UsageText();

// "zumlo " and the version the build was made as.
const char* VersionText();

}  // namespace zumlo
