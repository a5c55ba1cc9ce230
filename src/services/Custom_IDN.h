#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "services/TobrekSettings.h"

namespace zumlo {

class GameObject;

// The facade's enumerations. They sit at namespace level so that callers can forward-declare them, and are
// also reachable as Custom_IDN::ProgressionState and so on.
enum class ProgressionState : int { Start = 0, Fail = 1, Complete = 2, Other = 3 };
enum class TriggerType : int { Light = 0, Medium = 1, Heavy = 2 };
enum class RewardedVideoAdResult : int { Success = 0, Fail = 1 };
enum class RewardedVideoAdPurpose : int { Theme = 0, CountinueGame = 1, Character = 2, Coins = 3, Gift = 4 };

// "Start", "Fail", "Complete", "Other"; "" for a value outside the four.
const char* ProgressionStateName(ProgressionState state);

// The one door to the platform services: ads, consent, analytics, rating, haptics and the frame-rate probe.
// It owns the policy (interstitial pacing, the analytics gate, the rating frequency, remote settings); the
// service components carry out single requests.
//
// The operations are static and act on the shared instance (found in the scene on first use); with no
// facade in the scene they do nothing and the queries answer false / "". Calling them through a pointer
// (Custom_IDN::Instance()->LevelStart(...)) works as well.
class Custom_IDN : public SharedBehaviour<Custom_IDN, ClaimAt::FirstUse> {
public:
    using ProgressionState = zumlo::ProgressionState;
    using TriggerType = zumlo::TriggerType;
    using RewardedVideoAdResult = zumlo::RewardedVideoAdResult;
    using RewardedVideoAdPurpose = zumlo::RewardedVideoAdPurpose;

    // Fields, in their order.
    static inline Custom_IDN* _instance = nullptr;
    std::shared_ptr<const ::zumlo::TobrekSettings> TobrekSettings;
    int32_t gameOverCount = 0;
    int32_t levelClearCount = 0;
    int32_t RateFrequency = 4;
    GameObject* AndroidRateBoxTemplate = nullptr;
    Ref<GameObject> GameAnalyticsParentObj;
    GameObject* GDPRTemplate = nullptr;
    bool isGDPRtrue = false;
    bool isGDPRCountry = false;
    GameObject* BorderBannerTemplate = nullptr;
    Ref<GameObject> BorderBannerObj;
    bool isRemoteAds = true;
    bool isRemoteBanner = true;
    int32_t remoteAdsCount = 3;
    std::chrono::seconds remoteAdsTime{59};
    int32_t adsCount = 0;
    std::chrono::system_clock::time_point prevAdsTime{};
    RewardedVideoAdPurpose rewardVideoPurpose = RewardedVideoAdPurpose::Theme;
    // Ours: a rating prompt that came due while held, shown by the next menu.
    bool ratePromptHeld = false;
    bool ratePromptWaiting = false;

    // Where the overlay objects go (the consent screen and the banner border); the scene sets it.
    GameObject* overlayParent = nullptr;

    // Static events.
    static inline Event<bool> isShowGDPRButton;
    static inline Event<RewardedVideoAdResult, RewardedVideoAdPurpose> RewardedVideoAdComplete;
    static inline Event<float> FPSCheckComplete;

    // The local clock used by the time pacing of interstitials; tests may replace it.
    static inline std::function<std::chrono::system_clock::time_point()> LocalNow = [] {
        return std::chrono::system_clock::now();
    };

    // The shared instance: looked up in the current scene on first use and kept.
    static Custom_IDN* Instance();

    // Operations.
    static void LevelStart(ProgressionState state, const std::string& progressionName);
    static void LevelClear(ProgressionState state, const std::string& progressionName);
    static void GameOver(ProgressionState state, const std::string& progressionName);
    static void SendProgressionEvent(ProgressionState state, const std::string& progressionName);
    static void SendCustomEvent(const std::string& eventName);
    static void ShowBanner();
    static void DestroyBanner();
    static void RequestInterstital();
    static void ShowInterstital();
    static bool isRewardedVideoAvailable();
    static void RequestRewardedVideo();
    static void ShowRewardedVideoAd(RewardedVideoAdPurpose purpose);
    static void RewardedVideoComplete(RewardedVideoAdResult result);
    static void GDPRGiven(bool consent);
    static void FireGDPREvent();
    static void ShowGDPRMenu();
    static void RemoteSettings_Completed(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);
    static void TriggerHaptic(TriggerType type);
    static void StartCheckingFPS(float startDelay, float checkTime);
    static void FPSCheckCompleted(float fps);
    static void ShowAppRater(int32_t count);
    // While held (a result card is up), a rating prompt that comes due waits; the next menu shows it.
    static void HoldRatePrompt(bool held);
    static void ShowHeldRatePrompt();
    static std::string GetRateLink();
    static std::string GetRateHttpLink();
    static std::string GetBundleIdentifier();

    // The settings in force: the loaded asset, or the type's defaults before start-up.
    static const ::zumlo::TobrekSettings& Settings();

    // Start-up runs in the first frame, once the whole scene is built and linked.
    void Start() override;
    void OnDestroy() override;
    const InvokeMap* invokables() const override;

private:
    int remoteSubscription_ = 0;
};

}  // namespace zumlo
