#include "presentation/NewBestBanner.h"

#include "platform/ui/Widget.h"

namespace zumlo {

NewBestBanner::NewBestBanner() {
    _duration = 3.0f;  // about as long as the confetti stays on screen
    popFrom_ = {0.4f, 0.4f, 1};
    popSeconds_ = 0.35f;
}

GameObject* NewBestBanner::shownObject() const { return _label ? _label->gameObject() : nullptr; }

}  // namespace zumlo
