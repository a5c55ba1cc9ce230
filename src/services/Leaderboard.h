#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/Social.h"

namespace zumlo {

// The bridge to the social service: achievement identifiers by score and by games played, and a local
// record of the player's completed achievements. Sign-in, score submission and the service's screens do
// nothing on this build.
class Leaderboard : public SharedBehaviour<Leaderboard, ClaimAt::Start> {
public:
    static inline Leaderboard* instance = nullptr;
    bool isLoginInGameCenter = true;

    void Start() override;

    void AuthenticateUser();
    void AuthenticatedSuccess(bool success);
    void ResetAchievements();
    void ResetSuccess(bool success);
    void SendScoreLeaderboard(int32_t score);
    void SendScoreSuccess(bool success);
    void ShowLeaderboard();
    void ShowAchivement();
    std::string getAchievementID() const;
    static std::string GetIphoneAchievementIDByScore(int score);
    static std::string GetIphoneAchievementIDByGamePlay(int gamesPlayed);
    static std::string GetAndroidAchievementID(int number);
    void ReportAchievement(bool byScore, int score, int gamesPlayed);
    void SuccessAchievement(bool success);
    void LoadAchievements();
    // What the load request hands back: every completed achievement is recorded locally.
    void OnAchievementsLoaded(const std::vector<Social::Achievement>& achievements);

    const InvokeMap* invokables() const override;
};

}  // namespace zumlo
