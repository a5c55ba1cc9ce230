#include "presentation/NewBestBanner.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"

namespace zumlo {

const InvokeMap* NewBestBanner::invokables() const {
    static const InvokeMap m = MakeInvokeMap<NewBestBanner>({{"Hide", &NewBestBanner::Hide}});
    return &m;
}

void NewBestBanner::Show() {
    if (!_label) return;
    GameObject* obj = _label->gameObject();
    obj->SetActive(true);
    if (auto* pop = obj->GetComponent<TweenScale>()) pop->Begin({0.4f, 0.4f, 1}, {1, 1, 1}, 0.35f);
    // A second celebration within the first one's time keeps it up until its own end.
    ++shows_;
    Invoke("Hide", _duration);
}

void NewBestBanner::Hide() {
    if (shows_ > 0) --shows_;
    if (shows_ == 0 && _label) _label->gameObject()->SetActive(false);
}

void NewBestBanner::Dismiss() {
    shows_ = 0;
    if (_label) _label->gameObject()->SetActive(false);
}

bool NewBestBanner::shown() const { return _label && _label->gameObject()->activeInHierarchy(); }

}  // namespace zumlo
