/*
 * Turns scores, play counts and numbers into achievement identifiers, and keeps a local record of
 * completed achievements in SecurePrefs. Both threshold tables are searched by Highest, which
 * depends on their order. The record is filled by a chain: SuccessAchievement, when told of a
 * success, calls LoadAchievements, whose callback hands the list to OnAchievementsLoaded.
 */
#include "services/Leaderboard.h"

#include <array>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/SecurePrefs.h"
#include "platform/storage/PrefKeys.h"

namespace zumlo {

namespace {

// Thresholds must run from high to low, since the first one reached wins. A score of 320 misses
// 1000, 750 and 500 and returns "Quillrun_300"; in ascending order, every score from 10 up would
// return "Quillrun_10".
const std::array<std::pair<int, const char*>, 11> kByScore = {{{1000, "Quillrun_1000"},
                                                               {750, "Quillrun_750"},
                                                               {500, "Quillrun_500"},
                                                               {300, "Quillrun_300"},
                                                               {200, "Quillrun_200"},
                                                               {150, "Quillrun_150"},
                                                               {100, "Quillrun_100"},
                                                               {60, "Quillrun_60"},
                                                               {40, "Quillrun_40"},
                                                               {20, "Quillrun_20"},
                                                               {10, "Quillrun_10"}}};

// Same descending order as above: 75 games miss 200 and 100 and return "Played_50_Times".
const std::array<std::pair<int, const char*>, 4> kByGamePlay = {
    {{200, "Played_200_Times"}, {100, "Played_100_Times"}, {50, "Played_50_Times"}, {10, "Played_10_Times"}}};

// The store's games-service identifiers of the 30 achievements, numbered 1 to 30.
const std::array<const char*, 30> kStoreIds = {
    "CgkI7Zu1mLoQEAIQAQ", "CgkI7Zu1mLoQEAIQAg", "CgkI7Zu1mLoQEAIQAw", "CgkI7Zu1mLoQEAIQBA", "CgkI7Zu1mLoQEAIQBQ",
    "CgkI7Zu1mLoQEAIQBg", "CgkI7Zu1mLoQEAIQBw", "CgkI7Zu1mLoQEAIQCA", "CgkI7Zu1mLoQEAIQCQ", "CgkI7Zu1mLoQEAIQCg",
    "CgkI7Zu1mLoQEAIQCw", "CgkI7Zu1mLoQEAIQDA", "CgkI7Zu1mLoQEAIQDQ", "CgkI7Zu1mLoQEAIQDg", "CgkI7Zu1mLoQEAIQDw",
    "CgkI7Zu1mLoQEAIQEA", "CgkI7Zu1mLoQEAIQEQ", "CgkI7Zu1mLoQEAIQEg", "CgkI7Zu1mLoQEAIQEw", "CgkI7Zu1mLoQEAIQFA",
    "CgkI7Zu1mLoQEAIQFQ", "CgkI7Zu1mLoQEAIQFg", "CgkI7Zu1mLoQEAIQFw", "CgkI7Zu1mLoQEAIQGA", "CgkI7Zu1mLoQEAIQGQ",
    "CgkI7Zu1mLoQEAIQGg", "CgkI7Zu1mLoQEAIQGw", "CgkI7Zu1mLoQEAIQHA", "CgkI7Zu1mLoQEAIQHQ", "CgkI7Zu1mLoQEAIQHg"};

// The array size is a template parameter so that one search serves tables of different lengths. A
// value equal to a threshold counts as reaching it; one below the lowest threshold, such as 9 in
// either table, gives "".
template <size_t N>
std::string Highest(const std::array<std::pair<int, const char*>, N>& table, int value) {
    for (auto& [threshold, id] : table)
        if (value >= threshold) return id;
    return "";
}

}  // namespace

// The call is made by name, so AuthenticateUser has to stay in the invoke map below.
void Leaderboard::Start() { Invoke("AuthenticateUser", 1.0f); }

// This build has no sign-in, no score submission and no service screens.
void Leaderboard::AuthenticateUser() {}
void Leaderboard::AuthenticatedSuccess(bool success) { isLoginInGameCenter = success; }
void Leaderboard::ResetAchievements() {}
void Leaderboard::ResetSuccess(bool success) {
    if (success) Log::Write("Reset Done");
}
void Leaderboard::SendScoreLeaderboard(int32_t /*score*/) {}
void Leaderboard::SendScoreSuccess(bool /*success*/) {}
void Leaderboard::ShowLeaderboard() {}
void Leaderboard::ShowAchivement() {}
std::string Leaderboard::getAchievementID() const { return ""; }

std::string Leaderboard::GetIphoneAchievementIDByScore(int score) { return Highest(kByScore, score); }
std::string Leaderboard::GetIphoneAchievementIDByGamePlay(int gamesPlayed) { return Highest(kByGamePlay, gamesPlayed); }

std::string Leaderboard::GetAndroidAchievementID(int number) {
    // Numbers start at 1, so 0 and 31 both give "". The cast keeps the comparison signed.
    if (number < 1 || number > static_cast<int>(kStoreIds.size())) return "";
    // Shifts to the zero-based index: 1 reads entry 0 and 30 reads entry 29.
    return kStoreIds[number - 1];
}

void Leaderboard::ReportAchievement(bool byScore, int score, int gamesPlayed) {
    // byScore decides which number is used; the other is ignored.
    const std::string id =
        byScore ? GetIphoneAchievementIDByScore(score) : GetIphoneAchievementIDByGamePlay(gamesPlayed);
    if (id.empty()) return;
    // This build does not report achievements to the service.
}

void Leaderboard::SuccessAchievement(bool success) {
    if (success) LoadAchievements();
}

void Leaderboard::LoadAchievements() {
    // The callback holds a Ref and tests it instead of using a bare this, so a list that arrives
    // after the component is gone is dropped.
    Ref<Leaderboard> self(this);
    Social::LoadAchievements([self](const std::vector<Social::Achievement>& list) {
        if (self) self->OnAchievementsLoaded(list);
    });
}

void Leaderboard::OnAchievementsLoaded(const std::vector<Social::Achievement>& achievements) {
    if (achievements.empty()) return;
    // Only completed entries are written, under the achievement's own id. Incomplete ones are
    // skipped rather than cleared, so an earlier record stays as it was.
    for (auto& a : achievements)
        if (a.completed) SecurePrefs::SetInt(a.id, PrefKeys::AchievementCompleted);
}

const InvokeMap* Leaderboard::invokables() const {
    static const InvokeMap m = MakeInvokeMap<Leaderboard>({{"AuthenticateUser", &Leaderboard::AuthenticateUser}});
    return &m;
}

}  // namespace zumlo
