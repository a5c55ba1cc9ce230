#pragma once
#include "platform/core/Component.h"

namespace zumlo {

// Keeps its object's origin `offset` local units above the bottom edge of the main camera's view (above what
// a phone's home indicator covers of it), whatever the screen's shape, so a strip built to lie along the
// bottom stays there. Only the height is changed.
class BottomAnchor : public Behaviour<BottomAnchor> {
public:
    float offset = 0;

    void OnEnable() override { Place(); }
    void Start() override { Place(); }
    void Update() override { Place(); }
    void Place();
};

}  // namespace zumlo
