#pragma once
#include "platform/core/Component.h"

namespace zumlo {

class GameObject;
class Label;

// What the window shows of the ad network: the banner strip at the bottom while a banner is loaded, and a
// full-screen ad with its countdown and close button while one is open. The game is paused while a
// full-screen ad is in front, as on a phone, and the ad's countdown runs on the frame time meanwhile.
class AdScreen : public SharedBehaviour<AdScreen, ClaimAt::FirstUse> {
public:
    GameObject* bannerStrip = nullptr;
    GameObject* fullScreen = nullptr;
    Label* titleLabel = nullptr;
    Label* countdownLabel = nullptr;
    GameObject* closeButton = nullptr;

    static inline AdScreen* _instance = nullptr;
    static AdScreen* Instance();

    // The buttons.
    void CloseClick();
    void BannerClick();
    void AdClick();

    void Update() override;
    void OnDestroy() override;

    // Brings the objects up to date with the network.
    void Refresh();

private:
    void Tick(float dt);
    void EndTakeover();
    bool takingOver_ = false;
};

}  // namespace zumlo
