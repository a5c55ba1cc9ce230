/*
 * Shows a rating box once, guarded by a stored flag, and builds the two store links from the
 * application identifier. ShowRatePopup sets the flag, clones a template and connects its buttons
 * to YesButton, which opens the store, and NoButton; both finish in CloseReviewBox.
 */
#include "services/AppRater.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "services/Custom_IDN.h"

namespace zumlo {

AppRater* AppRater::Instance() {
    if (!_instance && Scene::current()) _instance = Scene::current()->FindObjectOfType<AppRater>();
    return _instance;
}

void AppRater::ShowRatePopup() {
    if (PrefKeys::GetReviewPopupOpen() == 1) return;
    // Marked before anything shows: a box left by quitting the game never comes back either.
    PrefKeys::SetReviewPopupOpen(1);

    Custom_IDN* facade = Custom_IDN::Instance();
    // A template set on this component wins over the facade's. Without a facade the box gets a
    // null parent.
    const GameObject* tmpl = rateBoxTemplate ? rateBoxTemplate : (facade ? facade->AndroidRateBoxTemplate : nullptr);
    if (!tmpl) return;
    GameObject* parent = facade ? facade->overlayParent : nullptr;
    GameObject* box = Instantiate(tmpl, parent);
    AppReviewAndroidBoxObj = Ref<GameObject>(box);

    if (GameObject* title = box->FindChild("GameName"))
        if (auto* label = title->GetComponent<Label>()) label->text = "Enjoying\n" + Application::productName + "?";

    Ref<AppRater> self(this);
    // Handlers already on the button are cleared, so a press runs only this one. The captured
    // handle makes a press do nothing once the rater is gone, and a missing child or button is
    // skipped.
    auto bind = [&](const char* child, void (AppRater::*handler)()) {
        GameObject* obj = box->FindChild(child);
        auto* button = obj ? obj->GetComponent<Button>() : nullptr;
        if (!button) return;
        button->onClick.clear();
        button->onClick.push_back([self, handler] {
            if (AppRater* r = self.get()) (r->*handler)();
        });
    };
    bind("YesBtn", &AppRater::YesButton);
    bind("NoBtn", &AppRater::NoButton);
}

void AppRater::YesButton() {
    Application::OpenURL(GetRateLink());
    CloseReviewBox();
}

void AppRater::NoButton() { CloseReviewBox(); }

void AppRater::CloseReviewBox() {
    // The handle is checked first, so closing when no box is left does nothing.
    if (GameObject* box = AppReviewAndroidBoxObj.get()) Destroy(box);
}

std::string AppRater::GetRateLink() const { return "market://details?id=" + Application::identifier; }

std::string AppRater::GetRateHttpLink() const {
    return "https://play.google.com/store/apps/details?id=" + Application::identifier;
}

}  // namespace zumlo
