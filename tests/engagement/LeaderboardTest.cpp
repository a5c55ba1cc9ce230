/*
 * Covers the leaderboard's achievement identifiers and the local record of finished achievements.
 * The identifier functions are static lookups and are tested from tables, without an engine. The
 * record tests feed achievements in through Social or straight into the component's callbacks,
 * then look for the identifiers in the preferences. Those entries are read through SecurePrefs, so
 * the fixture sets a key before any test body runs.
 */
#include <utility>
#include <vector>

#include "EngagementFixture.h"
#include "platform/services/SecurePrefs.h"
#include "platform/services/Social.h"
#include "services/Leaderboard.h"

namespace zumlo::testing {
namespace {

// The rows sit on either side of the thresholds: 19 still gives the identifier for 10, while 20
// moves on to the next. Below 10, including negative scores, the result is empty, and past the top
// threshold it stays at the last identifier, so 250000 gives the same as 1000. Games played follow
// the same rule with steps at 10, 50, 100 and 200.
TEST(LeaderboardIds, ScoreAndGamesPlayedPickTheHighestThresholdReached) {
    const std::vector<std::pair<int, std::string>> byScore = {{-5, ""},
                                                              {0, ""},
                                                              {9, ""},
                                                              {10, "Quillrun_10"},
                                                              {19, "Quillrun_10"},
                                                              {20, "Quillrun_20"},
                                                              {59, "Quillrun_40"},
                                                              {60, "Quillrun_60"},
                                                              {149, "Quillrun_100"},
                                                              {150, "Quillrun_150"},
                                                              {299, "Quillrun_200"},
                                                              {300, "Quillrun_300"},
                                                              {500, "Quillrun_500"},
                                                              {999, "Quillrun_750"},
                                                              {1000, "Quillrun_1000"},
                                                              {250000, "Quillrun_1000"}};
    for (auto& [score, id] : byScore) EXPECT_EQ(Leaderboard::GetIphoneAchievementIDByScore(score), id) << score;

    const std::vector<std::pair<int, std::string>> byGames = {{0, ""},
                                                              {9, ""},
                                                              {10, "Played_10_Times"},
                                                              {49, "Played_10_Times"},
                                                              {50, "Played_50_Times"},
                                                              {99, "Played_50_Times"},
                                                              {100, "Played_100_Times"},
                                                              {200, "Played_200_Times"},
                                                              {5000, "Played_200_Times"}};
    for (auto& [games, id] : byGames) EXPECT_EQ(Leaderboard::GetIphoneAchievementIDByGamePlay(games), id) << games;
}

// Numbers just outside the range, 0 and 31, must give an empty string. Inside it each identifier
// is compared with those before it, so a duplicate fails as well as a gap.
TEST(LeaderboardIds, StoreIdentifiersOnlyForOneToThirty) {
    for (int n : {-1, 0, 31, 1000}) EXPECT_EQ(Leaderboard::GetAndroidAchievementID(n), "") << n;
    std::vector<std::string> seen;
    for (int n = 1; n <= 30; ++n) {
        const std::string id = Leaderboard::GetAndroidAchievementID(n);
        EXPECT_FALSE(id.empty()) << n;
        for (auto& other : seen) EXPECT_NE(id, other) << n;
        seen.push_back(id);
    }
}

class LeaderboardRecordTest : public DeviceTest {
protected:
    LeaderboardRecordTest() { SecurePrefs::SetKeyForTests(std::vector<unsigned char>(32, 7)); }
    // The key is static and would otherwise carry over into tests that run later in the same
    // process.
    ~LeaderboardRecordTest() override { SecurePrefs::SetKeyForTests({}); }
};

// Only achievements at 100 percent are recorded, each as 1 under its own identifier, so the one at
// 40 leaves no key. The progress is reported first because SuccessAchievement(true) loads the list
// that Social holds at that point.
TEST_F(LeaderboardRecordTest, CompletedAchievementsAreRecordedUnderTheirIdsOthersNot) {
    Social::ReportProgress("Quillrun_10", 100);
    Social::ReportProgress("Quillrun_20", 40);
    Social::ReportProgress("Played_10_Times", 100);
    GameObject* obj = scene.CreateObject("Leaderboard");
    auto* board = obj->AddComponent<Leaderboard>();
    Step();
    EXPECT_EQ(Leaderboard::instance, board);

    // A failed sign-in must write nothing, even though finished achievements are waiting.
    board->SuccessAchievement(false);
    EXPECT_FALSE(PlayerPrefs::HasKey("Quillrun_10"));
    board->SuccessAchievement(true);
    EXPECT_EQ(SecurePrefs::GetInt("Quillrun_10", 0), 1);
    EXPECT_EQ(SecurePrefs::GetInt("Played_10_Times", 0), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Quillrun_20"));
}

// Passes the lists directly to the callback. 99.5 percent is not rounded up to finished, and an
// empty list is accepted.
TEST_F(LeaderboardRecordTest, OnlyIncompleteOrNoAchievementsWriteNothing) {
    GameObject* obj = scene.CreateObject("Leaderboard");
    auto* board = obj->AddComponent<Leaderboard>();
    board->OnAchievementsLoaded({});
    board->OnAchievementsLoaded({{"Quillrun_40", 99.5, false, ""}, {"Quillrun_60", 0, false, ""}});
    EXPECT_FALSE(PlayerPrefs::HasKey("Quillrun_40"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Quillrun_60"));
}

TEST_F(LeaderboardRecordTest, ADamagedAchievementsFileReadsAsNoneWithOneLine) {
    std::filesystem::create_directories(dir + "/social");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(Social::AchievementsFile()) << "{ not json";
    int calls = 0;
    // Starts at a value the callback can't leave by accident, so the later 0 must come from an
    // empty list that was really delivered.
    size_t count = 99;
    Social::LoadAchievements([&](const std::vector<Social::Achievement>& list) {
        ++calls;
        count = list.size();
    });
    // Checked without stepping any frames, so the callback has to run inside LoadAchievements
    // itself.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(Log::Lines().size(), 1u);
    // The damaged text is kept beside the new record.
    Social::ReportProgress("Quillrun_10", 100);
    int kept = 0;
    // Searches the folder by content, so the test doesn't depend on the name given to the kept
    // copy.
    for (auto& e : std::filesystem::directory_iterator(dir + "/social")) {
        std::ifstream in(e.path());
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        kept += text == "{ not json";
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(LeaderboardRecordTest, SignInIsScheduledAndTheResultKept) {
    GameObject* obj = scene.CreateObject("Leaderboard");
    auto* board = obj->AddComponent<Leaderboard>();
    // The flag starts out true, before any sign-in result has arrived, so the false below must
    // come from the callback.
    EXPECT_TRUE(board->isLoginInGameCenter);
    board->AuthenticatedSuccess(false);
    EXPECT_FALSE(board->isLoginInGameCenter);
    Wait(1.2f);  // "AuthenticateUser" runs and changes nothing here
    EXPECT_FALSE(board->isLoginInGameCenter);
    // Only a successful reset writes the line, so the failed one goes first, while the log can't
    // yet contain it.
    board->ResetSuccess(false);
    EXPECT_FALSE(Log::Contains("Reset Done"));
    board->ResetSuccess(true);
    EXPECT_TRUE(Log::Contains("Reset Done"));
}

}  // namespace
}  // namespace zumlo::testing
