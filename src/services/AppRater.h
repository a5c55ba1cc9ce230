#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zumlo {

class GameObject;

// The one-time "do you enjoy the game?" box, and the two store links the game uses.
class AppRater : public SharedBehaviour<AppRater, ClaimAt::FirstUse> {
public:
    static inline AppRater* _instance = nullptr;
    static AppRater* Instance();

    Ref<GameObject> AppReviewAndroidBoxObj;  // the box on screen, made from the facade's AndroidRateBoxTemplate

    void ShowRatePopup();
    void YesButton();
    void NoButton();
    void CloseReviewBox();

    // "market://details?id=<identifier>": the store app's page of this game.
    std::string GetRateLink() const;
    // "https://play.google.com/store/apps/details?id=<identifier>": the store's web page of this game.
    std::string GetRateHttpLink() const;

    // Where the box comes from; the facade's AndroidRateBoxTemplate unless set (tests, other scenes).
    const GameObject* rateBoxTemplate = nullptr;
};

}  // namespace zumlo
