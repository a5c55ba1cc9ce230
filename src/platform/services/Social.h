#pragma once
#include <functional>
#include <string>
#include <vector>

namespace zumlo {

// Our own working layer for the social service: the player's achievements and leaderboard scores, kept in
// <data>/social/achievements.json and <data>/social/scores.json. A damaged file gives one log line, is
// moved aside under a new name and read as empty.
namespace Social {

struct Achievement {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
    std::string lastReportedDate;  // ISO 8601, UTC
};

std::string AchievementsFile();
std::string ScoresFile();

// Hands the stored achievements to `callback`, on the caller's thread, before returning.
void LoadAchievements(const std::function<void(const std::vector<Achievement>&)>& callback);
// Records progress of one achievement (100 = completed); `callback` gets whether it was stored.
void ReportProgress(const std::string& id, double percent, const std::function<void(bool)>& callback = {});
// Records a score on a leaderboard; `callback` gets whether it was stored.
void ReportScore(long long score, const std::string& board, const std::function<void(bool)>& callback = {});

}  // namespace Social

}  // namespace zumlo
