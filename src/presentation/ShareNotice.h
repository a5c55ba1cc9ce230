#pragma once
#include "presentation/TimedShow.h"

namespace zumlo {

// "Copied to the clipboard" for a moment after a share that went there: where the device has no share sheet,
// the player would otherwise see nothing happen.
class ShareNotice : public SharedBehaviour<ShareNotice, ClaimAt::Awake, TimedShow> {
public:
    static inline ShareNotice* _instance = nullptr;

    GameObject* _card = nullptr;  // the notice itself, hidden until a share is copied

    ShareNotice() { _duration = 1.6f; }

    void Update() override;

protected:
    GameObject* shownObject() const override { return _card; }
};

}  // namespace zumlo
