#pragma once
#include "platform/core/Component.h"

namespace zumlo {

// Moves the outside services on once per frame: HTTP transfers, remote settings and the ad network. Their
// callbacks therefore run on the frame loop, like every other game callback.
class ServiceLoop : public Behaviour<ServiceLoop> {
public:
    void Update() override;
};

}  // namespace zumlo
