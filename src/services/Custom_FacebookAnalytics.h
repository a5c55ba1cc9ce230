#pragma once
#include <string>

#include "platform/core/Component.h"

namespace zumlo {

// Passes app activations and named custom events to the app-events service. Attached to the services
// object while the player's consent stands; reports an activation at start and on every return from the
// background, and sends its own "Game_Custom_Open" a second after the service is ready.
class Custom_FacebookAnalytics : public SharedBehaviour<Custom_FacebookAnalytics, ClaimAt::FirstUse> {
public:
    static inline Custom_FacebookAnalytics* _instance = nullptr;
    static Custom_FacebookAnalytics* Instance();

    void Start() override;
    void OnApplicationPause(bool paused) override;

    void ActivateFBApp();
    void SendOpenFBEvent();
    void SendCustomEvent(const std::string& name);

    const InvokeMap* invokables() const override;
};

}  // namespace zumlo
