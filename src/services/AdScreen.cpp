/*
 * Mirrors the ad network's banner and open ad onto scene objects and pauses the game while an ad
 * is open. The first Update that sees an open ad starts an application takeover, whose callback
 * runs Tick with the frame time until the ad closes. Update, Tick and CloseClick all finish in
 * Refresh, which reads the state from the network again. takingOver_ records that this component
 * holds the takeover, so it is begun and ended once per ad.
 */
#include "services/AdScreen.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Widget.h"

namespace zumlo {

AdScreen* AdScreen::Instance() {
    if (!_instance && Scene::current()) _instance = Scene::current()->FindObjectOfType<AdScreen>();
    return _instance;
}

void AdScreen::OnDestroy() { EndTakeover(); }

void AdScreen::Update() {
    if (ads::AdNetwork::Get().openAd().open && !takingOver_) {
        // The game pauses behind the ad, as on a phone; the ad's countdown runs on the frame time.
        takingOver_ = true;
        // A handle instead of a bare this: if the component is gone, the callback ends the
        // takeover itself.
        Ref<AdScreen> self(this);
        Application::BeginTakeover([self](float dt) {
            if (AdScreen* s = self.get())
                s->Tick(dt);
            else
                Application::EndTakeover();
        });
    }
    Refresh();
}

void AdScreen::Tick(float dt) {
    // Advance first, then look: the ad may have closed during this step.
    ads::AdNetwork::Get().AdvanceOpenAd(dt);
    if (!ads::AdNetwork::Get().openAd().open) EndTakeover();
    Refresh();
}

void AdScreen::EndTakeover() {
    if (!takingOver_) return;
    takingOver_ = false;
    Application::EndTakeover();
}

void AdScreen::CloseClick() {
    ads::AdNetwork& network = ads::AdNetwork::Get();
    network.CloseOpenAd();
    // The game resumes only if the network really closed the ad.
    if (!network.openAd().open) EndTakeover();
    Refresh();
}

void AdScreen::BannerClick() { ads::AdNetwork::Get().ClickBanner(); }

void AdScreen::AdClick() { ads::AdNetwork::Get().ClickOpenAd(); }

void AdScreen::Refresh() {
    const ads::AdNetwork& network = ads::AdNetwork::Get();
    const bool banner = network.shownBanner() != nullptr;
    if (bannerStrip && bannerStrip->activeSelf() != banner) bannerStrip->SetActive(banner);

    const ads::OpenAdView ad = network.openAd();
    if (fullScreen && fullScreen->activeSelf() != ad.open) fullScreen->SetActive(ad.open);
    if (!ad.open) return;
    const bool rewarded = ad.format == ads::AdFormat::Rewarded;
    // Rounded up, so 4.2 seconds left shows as 5.
    const int seconds = static_cast<int>(std::ceil(ad.secondsLeft));
    if (titleLabel) titleLabel->text = rewarded ? "Rewarded video" : "Advertisement";
    if (countdownLabel) {
        if (rewarded)
            countdownLabel->text = ad.rewardEarned ? "Reward earned" : "Reward in " + std::to_string(seconds);
        else
            countdownLabel->text = ad.closeAllowed ? "" : "Close in " + std::to_string(seconds);
    }
    if (closeButton && closeButton->activeSelf() != ad.closeAllowed) closeButton->SetActive(ad.closeAllowed);
}

}  // namespace zumlo
