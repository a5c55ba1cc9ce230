/*
 * Gives the game one set of static calls for ads, consent, analytics, haptics and the rating
 * prompt, and forwards them to the service components. Start loads the settings, adds components,
 * opens the consent screen and fetches the remote settings. The consent decision then attaches or
 * removes the analytics adapters and schedules the first ads, while the remote values switch ads
 * on or off and set their pacing. The static calls reach this shared state through Instance, so
 * they depend on a live object in the scene.
 */
#include "services/Custom_IDN.h"

#include "platform/core/FloatText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "platform/services/RemoteSettings.h"
#include "services/AppRater.h"
#include "services/CustomHaptic.h"
#include "services/Custom_AdManager.h"
#include "services/Custom_FacebookAnalytics.h"
#include "services/Custom_Gameanalytics.h"
#include "services/FPSChecker.h"
#include "services/GDPR.h"
#include "services/ServiceLoop.h"

namespace zumlo {

// The text becomes the suffix of an event name in SendProgressionEvent: "Level5" with Complete
// gives "Level5_Complete".
const char* ProgressionStateName(ProgressionState state) {
    switch (state) {
        case ProgressionState::Start: return "Start";
        case ProgressionState::Fail: return "Fail";
        case ProgressionState::Complete: return "Complete";
        case ProgressionState::Other: return "Other";
    }
    return "";
}

namespace {

// The number as the platform's default float text: the shortest text that reads back as the same value.
std::string floatText(float value) { return ShortestFloatText(value); }

}  // namespace

Custom_IDN* Custom_IDN::Instance() {
    if (!_instance && Scene::current()) _instance = Scene::current()->FindObjectOfType<Custom_IDN>();
    return _instance;
}

// Until Start has loaded the settings, or with no live object, callers read the built-in defaults,
// so the reference is usable at any time. The leading ::zumlo:: is needed because the member
// TobrekSettings hides the type of the same name inside this class.
const ::zumlo::TobrekSettings& Custom_IDN::Settings() {
    static const ::zumlo::TobrekSettings defaults;
    Custom_IDN* self = Instance();
    return self && self->TobrekSettings ? *self->TobrekSettings : defaults;
}

void Custom_IDN::Start() {
    // Has to come before the components are added: Custom_AdManager::Awake reads AdNetworkSettings
    // through Settings() and would otherwise get the default name.
    TobrekSettings = ::zumlo::TobrekSettings::Load(Application::resourcesPath, "TobrekSettings");

    GameObject* go = gameObject();
    if (!go->GetComponent<ServiceLoop>()) go->AddComponent<ServiceLoop>();
    if (!go->GetComponent<Custom_AdManager>()) go->AddComponent<Custom_AdManager>();
    if (!go->GetComponent<AppRater>()) go->AddComponent<AppRater>();
    if (!go->GetComponent<CustomHaptic>()) go->AddComponent<CustomHaptic>();
    if (!go->GetComponent<FPSChecker>()) go->AddComponent<FPSChecker>();

    if (GDPRTemplate) {
        GameObject* screen = Instantiate(GDPRTemplate, overlayParent);
        // The lookup address and timeout must be set before CheckGDPR runs below.
        if (GDPR* g = screen ? screen->GetComponent<GDPR>() : nullptr) {
            g->lookupAddress = TobrekSettings->CountryLookupURL;
            g->lookupTimeout = TobrekSettings->CountryLookupTimeout;
        }
        if (GDPR* g = GDPR::Instance()) g->CheckGDPR();
    } else {
        Log::Warn("Consent screen template missing; no consent decision will be made");
    }

    // Subscribing before Fetch means that even a fetch completing at once is heard. The id is kept
    // for OnDestroy, because the event is static and outlives this object.
    remoteSubscription_ = RemoteSettings::Completed.Subscribe([](bool reached, bool changed, int response) {
        Custom_IDN::RemoteSettings_Completed(reached, changed, response);
    });
    RemoteSettings::Reset();  // a run starts from the values its own fetch brings
    RemoteSettings::Fetch(TobrekSettings->RemoteSettingsURL);

    // Time pacing counts from here: with an interval of 60 seconds the first interstitial waits at
    // least a minute after start.
    prevAdsTime = LocalNow();

    if (TobrekSettings->isCheckFPSAtStart)
        StartCheckingFPS(TobrekSettings->FPSCheckDelay, TobrekSettings->FPSCheckTime);
}

void Custom_IDN::OnDestroy() {
    if (remoteSubscription_) RemoteSettings::Completed.Unsubscribe(remoteSubscription_);
    remoteSubscription_ = 0;
}

// The targets are static, so the lambdas ignore the component they are handed. GDPRGiven schedules
// these exact names with Invoke.
const InvokeMap* Custom_IDN::invokables() const {
    static const InvokeMap m = {
        {"ShowBanner", [](Component*) { Custom_IDN::ShowBanner(); }},
        {"RequestInterstital", [](Component*) { Custom_IDN::RequestInterstital(); }},
        {"RequestRewardedVideo", [](Component*) { Custom_IDN::RequestRewardedVideo(); }},
        {"FireGDPREvent", [](Component*) { Custom_IDN::FireGDPREvent(); }},
    };
    return &m;
}

void Custom_IDN::LevelStart(ProgressionState state, const std::string& progressionName) {
    SendProgressionEvent(state, progressionName);
}

// Only clears move the rating prompt forward; game overs have a counter of their own.
void Custom_IDN::LevelClear(ProgressionState state, const std::string& progressionName) {
    SendProgressionEvent(state, progressionName);
    ShowInterstital();
    Custom_IDN* self = Instance();
    if (!self) return;
    self->levelClearCount += 1;
    ShowAppRater(self->levelClearCount);
}

// Shares its pacing with LevelClear: with an interval count of 3, two clears and one game over
// make up a full round.
void Custom_IDN::GameOver(ProgressionState state, const std::string& progressionName) {
    SendProgressionEvent(state, progressionName);
    ShowInterstital();
    if (Custom_IDN* self = Instance()) self->gameOverCount += 1;
}

// Consent is checked first, so nothing is sent even if an adapter is still attached. One service
// gets a single joined name, the other gets state and name apart.
void Custom_IDN::SendProgressionEvent(ProgressionState state, const std::string& progressionName) {
    Custom_IDN* self = Instance();
    if (!self || !self->isGDPRtrue) return;
    GameObject* go = self->gameObject();
    if (auto* fb = go->GetComponent<Custom_FacebookAnalytics>())
        fb->SendCustomEvent(progressionName + "_" + ProgressionStateName(state));
    if (auto* ga = go->GetComponent<Custom_Gameanalytics>()) ga->SendProgressionEvent(state, progressionName);
}

void Custom_IDN::SendCustomEvent(const std::string& eventName) {
    Custom_IDN* self = Instance();
    if (!self || !self->isGDPRtrue) return;
    GameObject* go = self->gameObject();
    if (auto* fb = go->GetComponent<Custom_FacebookAnalytics>()) fb->SendCustomEvent(eventName);
    if (auto* ga = go->GetComponent<Custom_Gameanalytics>()) ga->SendDesignEvent(eventName);
}

void Custom_IDN::ShowBanner() {
    Custom_IDN* self = Instance();
    if (!self || !Application::internetReachable || !self->isRemoteAds || !self->isRemoteBanner) return;
    Log::Write("Show Banner");
    // An existing border marks a banner already asked for. GDPRGiven schedules this call after
    // each decision, so without the check a second decision could create a second banner.
    if (self->BorderBannerObj) return;
    GameObject* border = self->BorderBannerTemplate
                             ? Instantiate(self->BorderBannerTemplate, self->overlayParent)
                             : self->gameObject()->scene()->CreateObject("BorderBanner", self->overlayParent);
    self->BorderBannerObj = border;
    if (auto* ads = Custom_AdManager::Instance()) ads->ShowBanner();
}

void Custom_IDN::DestroyBanner() {
    Custom_IDN* self = Instance();
    if (!self) return;
    if (auto* ads = Custom_AdManager::Instance()) ads->DestroyBanner();
    if (GameObject* border = self->BorderBannerObj.get()) Destroy(border);
}

void Custom_IDN::RequestInterstital() {
    Custom_IDN* self = Instance();
    if (!self || !Application::internetReachable || !self->isRemoteAds) return;
    if (auto* ads = Custom_AdManager::Instance()) ads->RequestInterstital();
}

void Custom_IDN::ShowInterstital() {
    Custom_IDN* self = Instance();
    if (!self || !Application::internetReachable || !self->isRemoteAds) return;
    // A count of 1 or more selects pacing by calls, and the time interval is then ignored. With 3,
    // two calls bring adsCount to 1 and 2 and return; the third reaches 3, resets it to 0 and goes
    // on. Calls stopped by the checks above do not count.
    if (self->remoteAdsCount >= 1) {
        self->adsCount += 1;
        if (self->adsCount < self->remoteAdsCount) return;
        self->adsCount = 0;
        Log::Write("Show Interstital");
    } else {
        // Reached when the count is below 1. An interval of zero or less, such as the default -1,
        // means no interstitials. With 60, a call after 59.5 seconds returns and one after 60 goes
        // ahead.
        if (self->remoteAdsTime.count() <= 0) return;
        const auto now = LocalNow();
        const double elapsed = std::chrono::duration<double>(now - self->prevAdsTime).count();
        if (elapsed < static_cast<double>(self->remoteAdsTime.count())) return;
        self->prevAdsTime = now;
        Log::Write("ShowInterstital");
    }
    // The counter or the clock has already restarted here, so a turn that comes while no ad is
    // loaded is used up.
    if (auto* ads = Custom_AdManager::Instance()) ads->ShowInterstital();
}

bool Custom_IDN::isRewardedVideoAvailable() {
    Custom_IDN* self = Instance();
    if (!self || !self->isRemoteAds) return false;
    auto* ads = Custom_AdManager::Instance();
    return ads && ads->isRewardedVideoAvailable();
}

void Custom_IDN::RequestRewardedVideo() {
    Custom_IDN* self = Instance();
    if (!self || !Application::internetReachable || !self->isRemoteAds) return;
    if (auto* ads = Custom_AdManager::Instance()) ads->RequestRewardedAd();
}

void Custom_IDN::ShowRewardedVideoAd(RewardedVideoAdPurpose purpose) {
    Custom_IDN* self = Instance();
    if (!self || !Application::internetReachable || !self->isRemoteAds) return;
    Log::Write("ShowRewardedVideo Ads");
    // Stored before showing, because the result arrives without a purpose and
    // RewardedVideoComplete reads it from here.
    self->rewardVideoPurpose = purpose;
    if (auto* ads = Custom_AdManager::Instance()) ads->ShowRewardedVideoAd();
}

void Custom_IDN::RewardedVideoComplete(RewardedVideoAdResult result) {
    Custom_IDN* self = Instance();
    RewardedVideoAdComplete.Raise(result, self ? self->rewardVideoPurpose : RewardedVideoAdPurpose::Theme);
}

void Custom_IDN::GDPRGiven(bool consent) {
    Custom_IDN* self = Instance();
    if (!self) return;
    self->isGDPRtrue = consent;
    self->Invoke("FireGDPREvent", 0.5f);
    GameObject* go = self->gameObject();
    if (consent) {
        if (!go->GetComponent<Custom_FacebookAnalytics>()) go->AddComponent<Custom_FacebookAnalytics>();
        if (!go->GetComponent<Custom_Gameanalytics>()) go->AddComponent<Custom_Gameanalytics>();
    } else {
        if (auto* fb = go->GetComponent<Custom_FacebookAnalytics>()) Destroy(fb);
        if (auto* ga = go->GetComponent<Custom_Gameanalytics>()) Destroy(ga);
        if (GameObject* parent = self->GameAnalyticsParentObj.get()) Destroy(parent);
    }
    if (self->isRemoteAds) {
        if (auto* ads = Custom_AdManager::Instance()) {
            // CreateAdRequest reads the adapter's own flag, not the facade's, so it has to be set
            // before the first load.
            ads->isGDPRtrue = consent;
            ads->InitializeAdNetworks();
        }
    }
    // These go through the facade's own checks when they fire, so remote settings that arrive
    // within the delay still decide whether an ad is requested.
    self->Invoke("ShowBanner", 2);
    self->Invoke("RequestInterstital", 3);
    self->Invoke("RequestRewardedVideo", 5);
}

// Without a live GDPR object the last known isGDPRCountry is sent, so subscribers still get an
// answer.
void Custom_IDN::FireGDPREvent() {
    Custom_IDN* self = Instance();
    if (!self) return;
    if (GDPR* g = GDPR::Instance()) self->isGDPRCountry = g->isGDPRCountry;
    isShowGDPRButton.Raise(self->isGDPRCountry);
}

void Custom_IDN::ShowGDPRMenu() {
    if (GDPR* g = GDPR::Instance()) g->EnablePopup();
}

// The fetch's outcome is ignored, and a missing key gives the default written here: ads and banner
// on, an interstitial turn on every third call, no time pacing and a rating prompt at the fourth
// clear.
void Custom_IDN::RemoteSettings_Completed(bool, bool, int) {
    Custom_IDN* self = Instance();
    if (!self) return;
    Log::Write(" ======================== Remote updated  =======  ");
    self->isRemoteAds = RemoteSettings::GetBool("IsAds", true);
    self->isRemoteBanner = RemoteSettings::GetBool("IsBanner", true);
    self->remoteAdsCount = RemoteSettings::GetInt("AdsIntervalCount", 3);
    self->remoteAdsTime = std::chrono::seconds(RemoteSettings::GetInt("AdsIntervalTime", -1));
    self->RateFrequency = RemoteSettings::GetInt("RateFrequency", 4);
}

void Custom_IDN::TriggerHaptic(TriggerType type) {
    CustomHaptic* haptic = CustomHaptic::Instance();
    if (!haptic) return;
    switch (type) {
        case TriggerType::Light: haptic->Trigger_Light(); break;
        case TriggerType::Medium: haptic->Trigger_Medium(); break;
        case TriggerType::Heavy: haptic->Trigger_Heavy(); break;
    }
}

void Custom_IDN::StartCheckingFPS(float startDelay, float checkTime) {
    if (FPSChecker* probe = FPSChecker::Instance()) probe->StartCheckingFPS(startDelay, checkTime);
}

void Custom_IDN::FPSCheckCompleted(float fps) {
    Log::Write("FPS ============ " + floatText(fps));
    FPSCheckComplete.Raise(fps);
}

void Custom_IDN::ShowAppRater(int32_t count) {
    Custom_IDN* self = Instance();
    // The test is for equality, so a steady RateFrequency of 4 lets clears 1 to 3 pass, asks at
    // the fourth and stays quiet from the fifth on.
    if (!self || count != self->RateFrequency) return;
    // A prompt that falls due while held is remembered, because the rising count will not match
    // again.
    if (self->ratePromptHeld) {
        self->ratePromptWaiting = true;
        return;
    }
    if (AppRater* rater = AppRater::Instance()) rater->ShowRatePopup();
}

// Releasing the hold shows nothing by itself; ShowHeldRatePrompt has to be called afterwards.
void Custom_IDN::HoldRatePrompt(bool held) {
    if (Custom_IDN* self = Instance()) self->ratePromptHeld = held;
}

void Custom_IDN::ShowHeldRatePrompt() {
    Custom_IDN* self = Instance();
    if (!self || self->ratePromptHeld || !self->ratePromptWaiting) return;
    // Cleared before showing, so one held prompt appears once however often this is called.
    self->ratePromptWaiting = false;
    if (AppRater* rater = AppRater::Instance()) rater->ShowRatePopup();
}

// An empty string means that no AppRater is live.
std::string Custom_IDN::GetRateLink() {
    AppRater* rater = AppRater::Instance();
    return rater ? rater->GetRateLink() : std::string();
}

std::string Custom_IDN::GetRateHttpLink() {
    AppRater* rater = AppRater::Instance();
    return rater ? rater->GetRateHttpLink() : std::string();
}

std::string Custom_IDN::GetBundleIdentifier() { return Settings().googlePlayBundleIdentifier; }

}  // namespace zumlo
