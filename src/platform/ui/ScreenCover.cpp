#include "platform/ui/ScreenCover.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"

namespace zumlo {

namespace {
// The covers alive; a handful per scene, so a walk is cheaper than a walk of the scene.
std::vector<const ScreenCover*>& Covers() {
    static std::vector<const ScreenCover*> covers;
    return covers;
}
}  // namespace

ScreenCover::ScreenCover() { Covers().push_back(this); }

ScreenCover::ScreenCover(const ScreenCover& other) : Behaviour<ScreenCover>(other) { Covers().push_back(this); }

ScreenCover::~ScreenCover() {
    auto& covers = Covers();
    covers.erase(std::remove(covers.begin(), covers.end(), this), covers.end());
}

bool ScreenCover::AnyShown(const Scene* scene) {
    for (const ScreenCover* c : Covers()) {
        const GameObject* go = c->gameObject();
        if (go && go->scene() == scene && !go->isTemplate() && !go->destroyPending() && !c->destroyPending &&
            go->activeInHierarchy())
            return true;
    }
    return false;
}

}  // namespace zumlo
