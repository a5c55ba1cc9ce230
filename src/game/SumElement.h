#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

class Label;
class TweenScale;

// One line-sum indicator beside the board: normal colour up to 10, red above.
class SumElement : public Behaviour<SumElement> {
public:
    Part<Label> _numberLable;
    int _numberValue = 0;
    Part<TweenScale> _numbertweenScale;
    Color32 _normalColor{255, 255, 255, 255};
    Color32 _redColor{230, 60, 60, 255};

    void Awake() override;
    void Start() override;
    void SetNumberOnTile(int _number);
    // The label alone, in the colour its number earns; the drop preview shows would-be sums through it.
    void ShowOnLabel(int number);
};

}  // namespace zumlo
