#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

class Sprite;

// A tappable widget: a press and a release over the same button is a click. Needs a BoxCollider on its object.
class Button : public Behaviour<Button> {
public:
    Color normalColor{1, 1, 1, 1};
    Color hoverColor{1, 1, 1, 1};
    Color pressedColor{0.85f, 0.85f, 0.85f, 1};
    bool tint = true;  // colour the sprite of this object by state
    std::vector<std::function<void()>> onClick;

    void SetState(bool pressed, bool hovered);
    void Click();
    // Copies of a button keep their handlers; handlers that name a component of the copied hierarchy
    // are bound again by whoever made the copy.

private:
    bool pressed_ = false, hovered_ = false;
};

}  // namespace zumlo
