/*
 * Shows an object for a time and counts overlapping showings. With _duration 1, showings at 0 and
 * 0.6 s make the count 2; the Hide at 1.0 leaves 1, and the one at 1.6 reaches 0 and hides the
 * object.
 */
#include "presentation/TimedShow.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Tween.h"

namespace zumlo {

const InvokeMap* TimedShow::invokables() const {
    // The name here must match the string that Show passes to Invoke.
    static const InvokeMap m = MakeInvokeMap<TimedShow>({{"Hide", &TimedShow::Hide}});
    return &m;
}

void TimedShow::Show() {
    GameObject* obj = shownObject();
    if (!obj) return;
    obj->SetActive(true);
    if (auto* pop = obj->GetComponent<TweenScale>()) pop->Begin(popFrom_, {1, 1, 1}, popSeconds_);
    ++shows_;
    Invoke("Hide", _duration);
}

void TimedShow::Hide() {
    if (shows_ > 0) --shows_;
    if (shows_ == 0) Dismiss();
}

void TimedShow::Dismiss() {
    shows_ = 0;
    if (GameObject* obj = shownObject()) obj->SetActive(false);
}

bool TimedShow::shown() const {
    const GameObject* obj = shownObject();
    return obj && obj->activeInHierarchy();
}

}  // namespace zumlo
