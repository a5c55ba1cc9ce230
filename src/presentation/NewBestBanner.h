#pragma once
#include "platform/core/Component.h"

namespace zumlo {

class Label;

// "New best!" over the main menu while its celebration plays.
class NewBestBanner : public SharedBehaviour<NewBestBanner> {
public:
    static inline NewBestBanner* _instance = nullptr;

    Label* _label = nullptr;  // on a child object, hidden until a celebration
    float _duration = 3.0f;   // about as long as the confetti stays on screen

    const InvokeMap* invokables() const override;

    void Show();
    void Hide();
    // Ends the celebration at once, however many are running: the menu it belongs to has gone.
    void Dismiss();
    bool shown() const;

private:
    int shows_ = 0;
};

}  // namespace zumlo
