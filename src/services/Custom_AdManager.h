#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/AdNetwork.h"
#include "services/AdNetworkIDs.h"

namespace zumlo {

// Carries out single ad requests for the facade: initialise the network, one banner at the bottom,
// interstitials and rewarded videos. It mutes the game while a full-screen ad is open and loads the next
// one a second after the last one closed. The pacing policy is the facade's.
class Custom_AdManager : public SharedBehaviour<Custom_AdManager, ClaimAt::FirstUse> {
public:
    static inline Custom_AdManager* _instance = nullptr;
    AdNetworkIDs adNetworkIDs;
    std::shared_ptr<ads::BannerView> bannerView;
    std::shared_ptr<ads::InterstitialAd> interstitial;
    std::shared_ptr<ads::RewardedAd> rewardedAd;
    bool isGDPRtrue = false;
    bool isRewardEarned = false;

    // Added to every request.
    static inline const std::vector<std::string> TestDeviceIds = {"ZUMLO-TEST-DEVICE-0001", "ZUMLO-TEST-DEVICE-0002",
                                                                  "ZUMLO-TEST-DEVICE-0003"};

    static Custom_AdManager* Instance();

    void GDPRGiven(bool consent);
    void InitializeAdNetworks();
    void ShowMediationTestSuite();
    void ShowBanner();
    void DestroyBanner();
    void RequestInterstital();
    void ShowInterstital();
    void RequestRewardedAd();
    bool isRewardedVideoAvailable() const;
    void ShowRewardedVideoAd();
    void RewardedVideoSuccess();
    void RewardedVideoFail();

    // The request every load uses: the test devices, and "npa" = "1" without consent.
    ads::AdRequest CreateAdRequest() const;

    // Per-ad handlers.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeavingApplication();
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();

    void Awake() override;
    const InvokeMap* invokables() const override;

private:
    void ensureNetwork();
    bool networkStarted_ = false;
};

}  // namespace zumlo
