/*
 * Creates and loads the banner, interstitial and rewarded ad objects, and turns their events into
 * muting, reloading and reward results. A load starts the network if needed, creates the object
 * with its unit id, subscribes the handlers and then calls LoadAd with a fresh request. Rewarded
 * videos alone report an outcome to the facade, and isRewardEarned carries that outcome from one
 * event to the next. Closing a full-screen ad schedules the next load by name through Invoke.
 */
#include "services/Custom_AdManager.h"

#include <filesystem>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "services/Custom_IDN.h"

namespace zumlo {

// The scene is searched only while _instance is empty. Without a current scene or a live adapter
// the result is null, so callers test it.
Custom_AdManager* Custom_AdManager::Instance() {
    if (!_instance && Scene::current()) _instance = Scene::current()->FindObjectOfType<Custom_AdManager>();
    return _instance;
}

void Custom_AdManager::Awake() {
    // A new run starts the network afresh. A settings file in the data folder wins over the shipped one, so a
    // player or a test can choose how the network behaves.
    ads::AdNetwork& network = ads::AdNetwork::Get();
    network.Reset();
    const std::string name = Custom_IDN::Settings().AdNetworkSettings;
    // Anything of that name counts, so that a pipe or a link to a device there is reported, not passed over.
    std::error_code ec;
    // symlink_status looks at the name itself and does not follow a link, so a link whose target
    // is missing still counts as a local file. The error_code overload reports a failure without
    // throwing.
    const bool local = std::filesystem::exists(
        std::filesystem::symlink_status(Application::persistentDataPath + "/" + name + ".json", ec));
    network.Configure(local ? ads::NetworkSettings::Load(Application::persistentDataPath, name, true)
                            : ads::NetworkSettings::Load(Application::resourcesPath, name));
}

// Invoke takes a method by name, so whatever this class schedules needs an entry here in the exact
// spelling of the call.
const InvokeMap* Custom_AdManager::invokables() const {
    static const InvokeMap m = MakeInvokeMap<Custom_AdManager>({
        {"RequestInterstital", &Custom_AdManager::RequestInterstital},
        {"RequestRewardedAd", &Custom_AdManager::RequestRewardedAd},
        {"ShowMediationTestSuite", &Custom_AdManager::ShowMediationTestSuite},
    });
    return &m;
}

void Custom_AdManager::GDPRGiven(bool consent) {
    isGDPRtrue = consent;
    InitializeAdNetworks();
}

// Copies the unit ids out of the settings. Before the first call they are empty strings, which is
// why each load goes through ensureNetwork first. networkStarted_ holds back ensureNetwork only; a
// direct call, as after a consent decision, runs the whole method again.
void Custom_AdManager::InitializeAdNetworks() {
    adNetworkIDs = Custom_IDN::Settings().androidAdId;
    networkStarted_ = true;
    ads::AdNetwork::Get().Initialize([] {});
    if (Custom_IDN::Settings().isMediationShow) Invoke("ShowMediationTestSuite", 4);
}

void Custom_AdManager::ShowMediationTestSuite() {}

// Ads switched on by remote settings after a consent decision that found them off reach here before the
// network was ever started: start it first, with the consent as it stands.
void Custom_AdManager::ensureNetwork() {
    if (!networkStarted_) InitializeAdNetworks();
}

// Built anew for each load, so a change of consent affects the requests made after it, not the ads
// already loaded.
ads::AdRequest Custom_AdManager::CreateAdRequest() const {
    ads::AdRequest::Builder builder;
    for (const std::string& id : TestDeviceIds) builder.AddTestDevice(id);
    if (!isGDPRtrue) builder.AddExtra("npa", "1");
    return builder.Build();
}

namespace {
// Handlers reach the adapter through a handle, so an ad that outlives it calls nothing.
template <class... A>
std::function<void(A...)> bind(Custom_AdManager* self, void (Custom_AdManager::*fn)(A...)) {
    // A is deduced from the handler's own parameters, so one helper wraps both the handlers
    // without arguments and those taking a message. The lambda asks the Ref again at each event; a
    // raw pointer would dangle once the component is destroyed.
    Ref<Custom_AdManager> ref(self);
    return [ref, fn](A... args) {
        if (Custom_AdManager* s = ref.get()) (s->*fn)(args...);
    };
}

// The five handlers banners and interstitials share in kind; only opening and closing differ.
void subscribeFive(Custom_AdManager* self, ads::Ad& ad, void (Custom_AdManager::*opened)(),
                   void (Custom_AdManager::*closed)()) {
    // The two method pointers let an interstitial mute and restore the sound while a banner only
    // logs. Callers subscribe before LoadAd, so a result raised during the load finds its
    // handlers.
    ad.OnAdLoaded.Subscribe(bind(self, &Custom_AdManager::HandleAdLoaded));
    ad.OnAdFailedToLoad.Subscribe(bind(self, &Custom_AdManager::HandleAdFailedToLoad));
    ad.OnAdOpening.Subscribe(bind(self, opened));
    ad.OnAdClosed.Subscribe(bind(self, closed));
    ad.OnAdLeavingApplication.Subscribe(bind(self, &Custom_AdManager::HandleAdLeavingApplication));
}
}  // namespace

void Custom_AdManager::ShowBanner() {
    ensureNetwork();
    bannerView = ads::Create<ads::BannerView>(adNetworkIDs.BannerID, ads::AdSize::Banner, ads::AdPosition::Bottom);
    subscribeFive(this, *bannerView, &Custom_AdManager::HandleAdOpened, &Custom_AdManager::HandleAdClosed);
    bannerView->LoadAd(CreateAdRequest());
}

// Takes the interstitial down together with the banner. Both pointers stay set, so ShowInterstital
// still goes by IsLoaded afterwards.
void Custom_AdManager::DestroyBanner() {
    if (bannerView) bannerView->Destroy();
    if (interstitial) interstitial->Destroy();
}

void Custom_AdManager::RequestInterstital() {
    ensureNetwork();
    interstitial = ads::Create<ads::InterstitialAd>(adNetworkIDs.InterstitialID);
    subscribeFive(this, *interstitial, &Custom_AdManager::HandleInterstitialOpened,
                  &Custom_AdManager::HandleInterstitialClosed);
    interstitial->LoadAd(CreateAdRequest());
}

// Without a loaded ad this does nothing and queues nothing for later.
void Custom_AdManager::ShowInterstital() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void Custom_AdManager::RequestRewardedAd() {
    ensureNetwork();
    rewardedAd = ads::Create<ads::RewardedAd>(adNetworkIDs.RewardedVideoID);
    rewardedAd->OnAdLoaded.Subscribe(bind(this, &Custom_AdManager::HandleRewardedAdLoaded));
    rewardedAd->OnAdFailedToLoad.Subscribe(bind(this, &Custom_AdManager::HandleRewardedAdFailedToLoad));
    rewardedAd->OnAdFailedToShow.Subscribe(bind(this, &Custom_AdManager::HandleRewardedAdFailedToShow));
    rewardedAd->OnAdOpening.Subscribe(bind(this, &Custom_AdManager::HandleRewardedAdOpening));
    rewardedAd->OnUserEarnedReward.Subscribe(bind(this, &Custom_AdManager::HandleUserEarnedReward));
    rewardedAd->OnAdClosed.Subscribe(bind(this, &Custom_AdManager::HandleRewardedAdClosed));
    rewardedAd->LoadAd(CreateAdRequest());
}

bool Custom_AdManager::isRewardedVideoAvailable() const { return rewardedAd && rewardedAd->IsLoaded(); }

void Custom_AdManager::ShowRewardedVideoAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

// The facade adds the purpose it stored when the video was asked for; this class does not know it.
void Custom_AdManager::RewardedVideoSuccess() { Custom_IDN::RewardedVideoComplete(RewardedVideoAdResult::Success); }

void Custom_AdManager::RewardedVideoFail() { Custom_IDN::RewardedVideoComplete(RewardedVideoAdResult::Fail); }

void Custom_AdManager::HandleAdLoaded() { Log::Write("HandleAdLoaded event received "); }

void Custom_AdManager::HandleAdFailedToLoad(const std::string& message) {
    Log::Write("HandleFailedToReceiveAd event received with message: " + message);
}

void Custom_AdManager::HandleAdOpened() { Log::Write("HandleAdOpened event received"); }

void Custom_AdManager::HandleAdClosed() { Log::Write("HandleAdClosed event received"); }

void Custom_AdManager::HandleAdLeavingApplication() { Log::Write("HandleAdLeavingApplication event received"); }

void Custom_AdManager::HandleInterstitialOpened() {
    Log::Write("HandleAdOpened event received");
    AudioListener::volume = 0;
}

void Custom_AdManager::HandleInterstitialClosed() {
    Log::Write("HandleAdClosed event received");
    AudioListener::volume = 1;
    // Schedules this class's own RequestInterstital, so a new object starts loading without the
    // facade asking for one.
    Invoke("RequestInterstital", 1);
}

void Custom_AdManager::HandleRewardedAdLoaded() { Log::Write("HandleRewardedAdLoaded event received"); }

void Custom_AdManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    Log::Write("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void Custom_AdManager::HandleRewardedAdFailedToShow(const std::string& message) {
    Log::Write("HandleRewardedAdFailedToShow event received with message: " + message);
}

void Custom_AdManager::HandleRewardedAdOpening() {
    Log::Write("Handle Rewarded Ad Opening event received      --------------------------------     ============ ");
    // Cleared at each opening, so a reward from the previous video cannot hide that this one was
    // closed early.
    isRewardEarned = false;
    AudioListener::volume = 0;
}

// A watched video takes isRewardEarned from false to true and raises Success here, and its close
// then adds no result. One left early stays at false, and its close raises Fail.
void Custom_AdManager::HandleUserEarnedReward() {
    Log::Write("Handle Rewarded Ad Rewarded event received for ========================================= ");
    isRewardEarned = true;
    AudioListener::volume = 1;
    Invoke("RequestRewardedAd", 1);
    RewardedVideoSuccess();
}

void Custom_AdManager::HandleRewardedAdClosed() {
    Log::Write(
        "Handle Rewarded Ad Closed event received       ++++++++++++++++++++++++++++++++++++++     ============ ");
    AudioListener::volume = 1;
    Invoke("RequestRewardedAd", 1);
    // Relies on the reward event arriving before the close event; in the other order one video
    // would give both Fail and Success.
    if (!isRewardEarned) RewardedVideoFail();
}

}  // namespace zumlo
