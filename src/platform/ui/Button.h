#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

class Sprite;

// A tappable widget: a press and a release over the same button is a click. Needs a BoxCollider on its object.
// The sprite of its object keeps the colour its maker or a theme gave it: a press shades that colour and the
// release gives it back, so a button has no resting colour of its own to get wrong.
class Button : public Behaviour<Button> {
public:
    // The look while pressed: this colour when given, else the resting colour darkened by `pressedShade`.
    std::optional<Color> pressedColor;
    float pressedShade = 0.85f;
    bool tint = true;  // false: the sprite looks the same pressed or not
    std::vector<std::function<void()>> onClick;

    void SetPressed(bool pressed);
    bool pressed() const { return pressed_; }
    void Click();
    // Copies of a button keep their handlers; handlers that name a component of the copied hierarchy
    // are bound again by whoever made the copy.

private:
    bool pressed_ = false;
    Color rest_{};    // the sprite's colour when the press began
    Color shaded_{};  // what the press put on it
};

}  // namespace zumlo
