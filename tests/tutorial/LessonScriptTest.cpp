// A play script that does what the lesson's hints ask, as the runner's command line would play it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/GameSupport.h"
#include "app/GameRunner.h"
#include "app/Script.h"
#include "pieces/Tutorial_Manager.h"
#include "platform/storage/PrefKeys.h"

namespace zumlo {
namespace {

TEST(LessonScript, FollowingTheHintsClearsRowTwoIntoANormalGame) {
    RunnerOptions options = support::Shortcuts();
    options.tutorialDone = false;
    options.prefs.emplace(PrefKeys::GDPR_Consent.name, PrefKeys::ConsentAccepted);
    GameRunner runner(options);
    const std::string dump = runner.dataDir() + "/state.json";
    const std::string source =
        "wait 0.1\n"
        "tap Play\n"
        "wait 1\n"
        "# the first pair onto the open cells of row 2\n"
        "drag 0 2 0\n"
        "dump " + dump + ".mid\n"
        "# Great!, the two explanations, then the second hint\n"
        "wait 12\n"
        "drag 1 2 2\n"
        "wait 6\n"
        "drag 0 0 1\n"
        "wait 2\n"
        "dump " + dump + "\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseScript(source, commands, &error)) << error;
    RunScript(runner, commands);

    std::ifstream midIn(dump + ".mid"), endIn(dump);
    const auto mid = nlohmann::json::parse(midIn, nullptr, false);
    const auto end = nlohmann::json::parse(endIn, nullptr, false);
    ASSERT_FALSE(mid.is_discarded());
    ASSERT_FALSE(end.is_discarded());
    EXPECT_EQ(mid["board"], nlohmann::json::parse(R"([{"row":2,"col":0,"number":3},{"row":2,"col":1,"number":4}])"));

    // Row 2 was cleared (14 points), the lesson is over and the first normal move is on the board and saved.
    EXPECT_GE(end["score"].get<int>(), 14);
    EXPECT_FALSE(end["board"].empty());
    EXPECT_EQ(end["tray"].size(), 2u);
    EXPECT_TRUE(end["saveFile"].get<bool>());
    EXPECT_FALSE(Tutorial_Manager::_instance->IsRunning());
}

// A player who follows the last message at once: half a second after the second pair, a shape of the fresh
// tray carried over the board shows where it would land (before, every drop was refused for up to 4.5 s).
TEST(LessonScript, TheFreshTrayCanBeDroppedHalfASecondAfterTheLesson) {
    RunnerOptions options = support::Shortcuts();
    options.tutorialDone = false;
    options.seed = 7;
    GameRunner runner(options);
    const std::string dump = runner.dataDir() + "/state.json";
    const std::string source = "wait 1\ntap Play\nwait 2\ndrag 0 2 0\nwait 4\ndrag 1 2 2\nwait 0.5\ncarry 1 4 0\n"
                               "dump " + dump + "\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseScript(source, commands, &error)) << error;
    RunScript(runner, commands);
    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    ASSERT_TRUE(state.contains("preview"));
    EXPECT_FALSE(state["preview"]["cells"].empty());
    EXPECT_EQ(state["preview"]["cells"][0], nlohmann::json::parse("[4,0]"));
}

}  // namespace
}  // namespace zumlo
