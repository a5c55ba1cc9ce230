// The daily game through the real binary: the day set by --date or by the script, the day's deal whatever the
// seed, and a finished daily that the next run still shows on the menu's entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/BinarySupport.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using zumlo::support::RunCommand;

class DailyBinary : public ::testing::Test {
protected:
    void SetUp() override { dir = zumlo::support::FreshTestFolder("daily"); }
    void TearDown() override { fs::remove_all(dir); }

    // One run on `data` with these options and script lines (after those of a player who has seen the lesson);
    // the state as the script's last line dumps it.
    json Run(const fs::path& data, const std::string& options, const std::vector<std::string>& lines,
             std::string* output = nullptr) {
        const fs::path dump = dir / ("dump" + std::to_string(++runs) + ".json");
        std::string script = "pref Tutorial 1\npref GDPR_Consent 2\n";
        for (const std::string& line : lines) script += line + "\n";
        script += "dump " + dump.string() + "\nquit\n";
        const fs::path file = dir / ("run" + std::to_string(runs) + ".txt");
        std::ofstream(file) << script;
        const auto r =
            RunCommand(zumlo::support::GameCommand(data, "--headless " + options + " --script " + file.string()));
        if (output) *output = r.output;
        std::ifstream in(dump);
        return json::parse(in, nullptr, false);
    }

    fs::path dir;
    int runs = 0;
};

TEST_F(DailyBinary, TheDaysDealComesFromTheDateAndAFinishedDailyStaysOnTheEntry) {
    const json a = Run(dir / "a", "--seed 5 --date 2027-01-03", {"wait 1", "tap Daily", "wait 0.6"});
    ASSERT_FALSE(a.is_discarded());
    EXPECT_EQ(a["daily"]["today"], "2027-01-03");
    EXPECT_EQ(a["daily"]["day"], "2027-01-03");
    EXPECT_TRUE(a["daily"]["playing"].get<bool>());
    EXPECT_EQ(a["tray"].size(), 3u);

    // Another player, another seed, the date from the script: the same deal.
    const json b = Run(dir / "b", "--seed 99", {"date 2027-01-03", "wait 1", "tap Daily", "wait 0.6"});
    EXPECT_EQ(b["tray"], a["tray"]);
    const json c = Run(dir / "c", "--seed 5", {"date 2027-01-04", "wait 1", "tap Daily", "wait 0.6"});
    EXPECT_NE(c["tray"], a["tray"]);

    // The daily of the first player, resumed on a board with no move left: it ends, and counts for its day.
    std::ofstream(dir / "a" / "GamePlay" / "Daily.txt") << zumlo::support::FullBoardSave(77);
    const std::vector<std::string> toTheMenu = {"wait 1", "tap Daily", "wait 3", "tap Menu", "wait 1"};
    const json ended = Run(dir / "a", "--date 2027-01-03", toTheMenu);
    EXPECT_TRUE(ended["daily"]["finishedToday"].get<bool>()) << ended["daily"].dump();
    EXPECT_EQ(ended["daily"]["score"], 77);
    EXPECT_EQ(ended["daily"]["streak"], 1);
    EXPECT_EQ(ended["daily"]["entry"][0], "Daily: 77");
    EXPECT_FALSE(ended["daily"]["inProgress"].get<bool>());
    EXPECT_FALSE(fs::exists(dir / "a" / "GamePlay" / "DailyDeal.txt"));

    // The next run the same day: the entry shows the day's score and starts nothing.
    const json again = Run(dir / "a", "--date 2027-01-03", {"wait 1", "tap Daily", "wait 1"});
    EXPECT_EQ(again["daily"]["entry"][0], "Daily: 77");
    EXPECT_EQ(again["daily"]["entry"][1].get<std::string>().rfind("Next in ", 0), 0u);
    EXPECT_NE(std::find(again["screens"].begin(), again["screens"].end(), "MainMenu"), again["screens"].end());
    EXPECT_EQ(again["stats"]["dailyStreak"], 1);
}

TEST_F(DailyBinary, ABadDateIsNamedAndNothingRuns) {
    const auto r = RunCommand(zumlo::support::GameCommand(dir / "d", "--headless --date 2027-02-30"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("--date takes a day YYYY-MM-DD"), std::string::npos) << r.output;
    std::string output;
    const json state = Run(dir / "d", "", {"date 03/01/2027"}, &output);
    EXPECT_TRUE(state.is_discarded()) << "a script with a bad line is not played";
    EXPECT_NE(output.find("date takes a day YYYY-MM-DD"), std::string::npos) << output;
}

}  // namespace
