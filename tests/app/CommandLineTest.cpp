/*
 * Checks the two text parsers that decide how a run starts: ParseOptions for the command-line
 * arguments and ParseScript for the lines of a script. For each parser a table pairs an input with
 * the expected verdict and, for a refusal, with a piece of the message, and a parameterized test
 * runs every row through the parser. Separate tests then read the parsed values back, because the
 * tables check acceptance and wording but not what was stored. The parsers are called directly, so
 * no window or game is started here.
 */
#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Script.h"

using namespace zumlo;

namespace {

struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    // Looked for only when ok is false, and as a substring, so a row can pin the whole message or
    // just the option's name. Rows that must pass leave it empty.
    std::string errorPart;
};

class OptionsTable : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionsTable, AcceptsGoodAndNamesBad) {
    const auto& c = GetParam();
    Options o;
    std::string error;
    // The call sits inside the check, so error is already filled by the time it is streamed. A row
    // that should pass but is refused therefore prints the parser's own reason.
    EXPECT_EQ(ParseOptions(c.args, o, &error), c.ok) << error;
    if (!c.ok) {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// The odd numbers sit on limits. 18446744073709551615 is 2^64 - 1, the largest seed, and the value
// one above it must be refused rather than become 0. 4294967836 is 2^32 + 540 and 4294968256 is
// 2^32 + 960, so a reader that kept only 32 bits would take them for the ordinary size 540x960.
// For seconds, 86400 is the last value taken and 86400.5 is already refused. 2028 is a leap year
// and 2027 is not, which decides the two rows for 29 February.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, OptionsTable,
    ::testing::Values(
        OptionCase{{}, true, ""}, OptionCase{{"--headless", "--seed", "42"}, true, ""},
        OptionCase{{"--size", "720x1280", "--seconds", "0.5"}, true, ""},
        OptionCase{{"--bogus"}, false, "unknown option '--bogus'"},
        OptionCase{{"--country-lookup", "http://127.0.0.1:9/json"}, true, ""},
        OptionCase{{"--country-lookup", "file:///etc/passwd"}, false, "http:// or https://"},
        OptionCase{{"--seed"}, false, "--seed needs"}, OptionCase{{"--seed", "-3"}, false, "whole number"},
        OptionCase{{"--seed", "12abc"}, false, "whole number"}, OptionCase{{"--seconds", "nan"}, false, "--seconds"},
        OptionCase{{"--size", "100x100"}, false, "--size"}, OptionCase{{"--size", "540x960x2"}, false, "--size"},
        OptionCase{{"--data-dir"}, false, "--data-dir needs"}, OptionCase{{"--script", ""}, false, "--script needs"},
        // Numbers are taken only as written: no sign, space, exponent or hexadecimal, and none that wraps.
        OptionCase{{"--seed", " -5"}, false, "whole number"}, OptionCase{{"--seed", "+5"}, false, "whole number"},
        OptionCase{{"--seed", "5 "}, false, "whole number"},
        OptionCase{{"--seed", "18446744073709551616"}, false, "whole number"},
        OptionCase{{"--seed", "18446744073709551615"}, true, ""}, OptionCase{{"--seed", "0x10"}, false, "whole number"},
        OptionCase{{"--size", "4294967836x960"}, false, "--size"},
        OptionCase{{"--size", "540x4294968256"}, false, "--size"}, OptionCase{{"--size", " 540x960"}, false, "--size"},
        OptionCase{{"--size", "540x 960"}, false, "--size"}, OptionCase{{"--size", "+540x960"}, false, "--size"},
        OptionCase{{"--size", "540x960 "}, false, "--size"}, OptionCase{{"--seconds", " 1"}, false, "--seconds"},
        OptionCase{{"--seconds", "1e3"}, false, "--seconds"}, OptionCase{{"--seconds", "0x10"}, false, "--seconds"},
        OptionCase{{"--seconds", "-0"}, false, "--seconds"}, OptionCase{{"--seconds", "1."}, false, "--seconds"},
        OptionCase{{"--seconds", "86400.5"}, false, "--seconds"}, OptionCase{{"--seconds", "86400"}, true, ""},
        // The daily game's date: a real day, written exactly as YYYY-MM-DD.
        OptionCase{{"--date", "2027-01-03"}, true, ""}, OptionCase{{"--date", "2028-02-29"}, true, ""},
        OptionCase{{"--date"}, false, "--date needs"}, OptionCase{{"--date", "2027-02-29"}, false, "--date takes"},
        OptionCase{{"--date", "2027-1-3"}, false, "--date takes"},
        OptionCase{{"--date", " 2027-01-03"}, false, "--date"}, OptionCase{{"--date", "2027-01-03x"}, false, "--date"},
        OptionCase{{"--date", "1969-12-31"}, false, "--date"}));

// Options are written in three rounds into the same object, so a later call has to overwrite what
// an earlier one left. The error pointer is null throughout, which ParseOptions must accept when
// its input is good.
TEST(CommandLine, ValuesReachTheOptions) {
    Options o;
    ASSERT_TRUE(ParseOptions({"--headless", "--data-dir", "/tmp/x", "--seed", "7", "--size", "600x1000", "--screenshot",
                              "a.png", "--dump-state", "s.json"},
                             o, nullptr));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 600);
    EXPECT_EQ(o.height, 1000);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.dumpState, "s.json");
    // The seed goes from 7 to the largest 64-bit value. A detour through a double or a signed type
    // would not give it back exactly.
    ASSERT_TRUE(ParseOptions({"--seed", "18446744073709551615", "--seconds", "0.25"}, o, nullptr));
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_FLOAT_EQ(o.seconds, 0.25f);
    // Two calls without --date have run by now, and the date must still be unset: no date given
    // differs from day 0, which is a valid value.
    EXPECT_FALSE(o.date.has_value());
    ASSERT_TRUE(ParseOptions({"--date", "2027-01-03"}, o, nullptr));
    // The date is held as days since 1970-01-01. The 57 years up to 2027 give 57 * 365 = 20805,
    // the 14 leap days from 1972 to 2024 make it 20819, and 3 January is two days further: 20821.
    EXPECT_EQ(o.date, 20821);
}

struct ScriptCase {
    std::string source;
    bool ok;
    std::string errorPart;  // must name the line
};

class ScriptTable : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTable, BadLinesAreNamedByNumber) {
    const auto& c = GetParam();
    std::vector<ScriptCommand> out;
    std::string error;
    EXPECT_EQ(ParseScript(c.source, out, &error), c.ok) << error;
    if (!c.ok) {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// The rows fix the grammar's edges. Tray slots end at 2 and rows at 5, so "drag 3 0 0" and "drag 0
// 6 0" fail. The word nowait may follow a drag but not a carry. A release takes two coordinates or
// none, while press and move need exactly two, with -10000 and 10000 themselves still allowed.
// Blank lines, comments and Windows line ends are accepted.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptTable,
    ::testing::Values(
        ScriptCase{"", true, ""}, ScriptCase{"# only a comment\n\n   \n", true, ""},
        ScriptCase{"wait 1\ntap Play\ndrag 0 2 3\nquit\n", true, ""},
        ScriptCase{"wait 1\nfly 3\n", false, "line 2: unknown command 'fly'"},
        ScriptCase{"wait soon\n", false, "line 1: wait"}, ScriptCase{"wait -1\n", false, "line 1: wait"},
        ScriptCase{"wait 1e9\n", false, "line 1: wait"}, ScriptCase{"press 1\n", false, "line 1: press"},
        ScriptCase{"move 1 2 3\n", false, "line 1: move"}, ScriptCase{"press 1 2\nrelease\n", true, ""},
        ScriptCase{"release 4\n", false, "line 1: release"}, ScriptCase{"tap\n", false, "line 1: tap"},
        ScriptCase{"press -10000 10000\nrelease 10000 -10000\n", true, ""},
        ScriptCase{"press 99999 99999\n", false, "line 1: press takes two coordinates x y, each from -10000 to 10000"},
        ScriptCase{"move 100000 5\n", false, "line 1: move takes two coordinates x y, each from -10000 to 10000"},
        ScriptCase{"press 1 2\nrelease 0 -10001\n", false,
                   "line 2: release takes two coordinates x y, each from -10000 to 10000, or none"},
        ScriptCase{"drag 3 0 0\n", false, "line 1: drag"}, ScriptCase{"drag 0 6 0\n", false, "line 1: drag"},
        ScriptCase{"drag 0 0\n", false, "line 1: drag"}, ScriptCase{"drag 0 1 2 nowait\n", true, ""},
        ScriptCase{"drag 0 1 2 later\n", false, "line 1: drag"}, ScriptCase{"carry 2 5 5\nrelease\n", true, ""},
        ScriptCase{"carry 0 1\n", false, "line 1: carry"}, ScriptCase{"carry 0 1 2 nowait\n", false, "line 1: carry"},
        ScriptCase{"pref Volume loud\n", false, "line 1: pref"},
        ScriptCase{"pref Volume 99999999999\n", false, "line 1: pref"},
        ScriptCase{"screenshot\n", false, "line 1: screenshot"}, ScriptCase{"date 2027-01-03\n", true, ""},
        ScriptCase{"date\n", false, "line 1: date"}, ScriptCase{"date 2027-13-01\n", false, "line 1: date"},
        ScriptCase{"date 2027-01-03 12:00\n", false, "line 1: date"}, ScriptCase{"quit now\n", false, "line 1: quit"},
        ScriptCase{"wait 1\r\nquit\r\n", true, ""}));

TEST(Scripts, ReadsEveryCommandWithItsArguments) {
    std::vector<ScriptCommand> out;
    // Tap and screenshot take the rest of the line as one argument, so "New Game" and "my
    // shot.png" keep their inner space, while the comment after "wait 0.5" is dropped.
    ASSERT_TRUE(
        ParseScript("wait 0.5 # settle\npress -10 20.5\ntap New Game\ndrag 1 4 5\npref Volume 0\n"
                    "screenshot my shot.png\ndump s.json\nquit\n",
                    out, nullptr));
    ASSERT_EQ(out.size(), 8u);
    EXPECT_FLOAT_EQ(out[0].x, 0.5f);
    EXPECT_EQ(out[1].kind, ScriptCommand::Kind::Press);
    EXPECT_FLOAT_EQ(out[1].x, -10);
    EXPECT_FLOAT_EQ(out[1].y, 20.5f);
    EXPECT_EQ(out[2].text, "New Game");
    EXPECT_EQ(out[3].slot, 1);
    EXPECT_EQ(out[3].row, 4);
    EXPECT_EQ(out[3].col, 5);
    EXPECT_EQ(out[4].text, "Volume");
    EXPECT_EQ(out[4].value, 0);
    EXPECT_EQ(out[5].text, "my shot.png");
    EXPECT_EQ(out[6].kind, ScriptCommand::Kind::Dump);
    EXPECT_EQ(out[7].kind, ScriptCommand::Kind::Quit);
    EXPECT_EQ(out[7].line, 8);
}

TEST(Scripts, NothingIsKeptFromAScriptWithABadLine) {
    std::vector<ScriptCommand> out;
    // The first two lines are good and are read before the bad one. The output must still end up
    // empty, so a caller cannot play half a script.
    EXPECT_FALSE(ParseScript("wait 1\nwait 2\nbad\n", out, nullptr));
    EXPECT_TRUE(out.empty());
}

}  // namespace
