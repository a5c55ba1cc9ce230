#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/DrawList.h"

namespace zumlo {

class Sprite;
class Label;

// Something drawn: a sprite or a label. Its alpha multiplies the alpha of the widgets below it.
class Widget : public Component {
public:
    Color color{1, 1, 1, 1};
    int depth = 0;
    float width = 100, height = 100;  // local units

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    float finalAlpha() const;
    const Widget* asWidget() const final { return this; }
    // What kind of widget this is, without a type test.
    virtual const Sprite* asSprite() const { return nullptr; }
    virtual const Label* asLabel() const { return nullptr; }
};

class Sprite : public Behaviour<Sprite, Widget> {
public:
    std::string spriteName;  // "" draws nothing (the sprite only fades what lies below it)
    float fillAmount() const { return fill_; }
    const Sprite* asSprite() const override { return this; }
    void setFillAmount(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

private:
    float fill_ = 1;
};

class Label : public Behaviour<Label, Widget> {
public:
    std::string text;
    int fontSize = 30;  // local units
    bool bold = true;
    TextAlign align = TextAlign::Center;  // the box is `width` wide
    bool wrap = false;                    // break lines between words to stay within `width`
    const Label* asLabel() const override { return this; }
};

}  // namespace zumlo
