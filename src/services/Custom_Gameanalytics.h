#pragma once
#include <string>

#include "platform/core/Component.h"

namespace zumlo {

enum class ProgressionState;

// Passes progression and design events to the progression-analytics service. Attached to the services
// object while the player's consent stands; sends its own "Game_Custom_Open" one second after it starts.
class Custom_Gameanalytics : public SharedBehaviour<Custom_Gameanalytics, ClaimAt::FirstUse> {
public:
    static inline Custom_Gameanalytics* _instance = nullptr;
    // The live adapter, looked up in the scene on first use; null while none is attached.
    static Custom_Gameanalytics* Instance();

    void Start() override;

    void IntializeGameAnalytics();
    void SendProgressionEvent(ProgressionState state, const std::string& name);
    void SendOpenEvent();
    void SendDesignEvent(const std::string& name);

    const InvokeMap* invokables() const override;
};

}  // namespace zumlo
