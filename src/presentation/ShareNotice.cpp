#include "presentation/ShareNotice.h"

#include "platform/core/GameObject.h"
#include "platform/device/Share.h"
#include "platform/ui/Tween.h"

namespace zumlo {

const InvokeMap* ShareNotice::invokables() const {
    static const InvokeMap m = MakeInvokeMap<ShareNotice>({{"Hide", &ShareNotice::Hide}});
    return &m;
}

void ShareNotice::Update() {
    // A share sheet and a failed share say nothing of the game's own.
    if (const auto outcome = ShareAction::TakeOutcome(); outcome && *outcome == ShareOutcome::Copied) Show();
}

void ShareNotice::Show() {
    if (!_card) return;
    _card->SetActive(true);
    if (auto* pop = _card->GetComponent<TweenScale>()) pop->Begin({0.6f, 0.6f, 1}, {1, 1, 1}, 0.15f);
    // A second share while it shows keeps it up for its own full time.
    ++shows_;
    Invoke("Hide", _duration);
}

void ShareNotice::Hide() {
    if (shows_ > 0) --shows_;
    if (shows_ == 0 && _card) _card->SetActive(false);
}

bool ShareNotice::shown() const { return _card && _card->activeInHierarchy(); }

}  // namespace zumlo
