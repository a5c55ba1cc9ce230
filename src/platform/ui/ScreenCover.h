#pragma once
#include "platform/core/Component.h"

namespace zumlo {

class Scene;

// Marks a screen that stands in front of the game (a menu, a panel, a question, a full-screen view): while
// one is shown, the game under it takes no move.
class ScreenCover : public Behaviour<ScreenCover> {
public:
    ScreenCover();
    ScreenCover(const ScreenCover& other);
    ScreenCover& operator=(const ScreenCover&) = default;
    ~ScreenCover() override;

    // Whether a cover of this scene is shown now.
    static bool AnyShown(const Scene* scene);
};

}  // namespace zumlo
