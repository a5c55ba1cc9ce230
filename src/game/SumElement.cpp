/*
 * Shows a line's sum and replays the label's scale tween when the number changes.
 */
#include "game/SumElement.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"

namespace zumlo {

void SumElement::Awake() {
    if (_numberLable) _numbertweenScale = _numberLable->gameObject()->GetComponent<TweenScale>();
}

void SumElement::Start() {
    if (_numberLable && !_numbertweenScale) _numbertweenScale = _numberLable->gameObject()->GetComponent<TweenScale>();
}

void SumElement::SetNumberOnTile(int _number) {
    // ShowOnLabel() does not change _numberValue, so a previewed sum has to be taken back through
    // ShowOnLabel() too: setting the unchanged number here returns without touching the label.
    if (_number == _numberValue) return;
    ShowOnLabel(_number);
    _numberValue = _number;
    if (_numbertweenScale) {
        _numbertweenScale->ResetToBeginning();
        _numbertweenScale->setEnabled(true);
    }
}

void SumElement::ShowOnLabel(int number) {
    if (!_numberLable) return;
    _numberLable->color = Color::From(number <= 10 ? _normalColor : _redColor);
    _numberLable->text = std::to_string(number);
}

}  // namespace zumlo
