#pragma once
#include "platform/core/Component.h"

namespace zumlo {

class GameObject;

// "Copied to the clipboard" for a moment after a share that went there: where the device has no share sheet,
// the player would otherwise see nothing happen.
class ShareNotice : public SharedBehaviour<ShareNotice> {
public:
    static inline ShareNotice* _instance = nullptr;

    GameObject* _card = nullptr;  // the notice itself, hidden until a share is copied
    float _duration = 1.6f;

    const InvokeMap* invokables() const override;

    void Update() override;
    void Show();
    void Hide();
    bool shown() const;

private:
    int shows_ = 0;
};

}  // namespace zumlo
