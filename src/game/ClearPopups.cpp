/*
 * Turns one clear event into a floating points text and a flash band per cleared line, drawn with
 * pools of widgets that are reused in turn. ShowClear takes the next slot of a pool, sets the
 * widget up and stamps a Running record with the time; Update reads those records to move, fade
 * and finally hide the widgets. A negative start time marks an idle slot.
 */
#include "game/ClearPopups.h"

#include <algorithm>

#include "game/GridElement.h"
#include "game/GridManager.h"
#include "model/Board.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Curve.h"
#include "platform/ui/Widget.h"

namespace zumlo {

// Two lines at multiplier 3 give 6 * kLinePoints and the suffix " x3", the same total that
// DestroyLine adds line by line. Multiplier 1 gets no suffix.
std::string ClearPopups::TextFor(int lines, int multiplier) {
    std::string text = "+" + std::to_string(lines * multiplier * model::kLinePoints);
    if (multiplier >= 2) text += " x" + std::to_string(multiplier);
    return text;
}

void ClearPopups::ShowClear(bool row, bool column, int x, int y, int multiplier) {
    const int lines = (row ? 1 : 0) + (column ? 1 : 0);
    GridElement* pivot = GridManager::CellAt(x, y);
    if (lines == 0 || !pivot) return;
    const Transform& root = transform();
    const float now = Time::time;
    // The pools are filled from outside, so the records are matched to them here; added ones start
    // idle at -1.
    textRuns_.resize(_texts.size());
    flashRuns_.resize(_flashes.size());

    if (!_texts.empty()) {
        // The counter keeps growing and the remainder picks the slot: with 3 texts the fourth
        // clear takes slot 0 again, even if its text is still rising.
        const size_t i = nextText_++ % _texts.size();
        Label* label = _texts[i];
        if (label) {
            Vec3 at = root.InverseTransformPoint(pivot->transform().position());
            at.z = 0;
            at.y += _textLift;
            label->text = TextFor(lines, multiplier);
            // An estimate from the character count: "+20 x2" at font size 40 gives 0.6 * 240 + 28
            // = 172.
            const float width = 0.6f * static_cast<float>(label->fontSize * label->text.size()) + 28;
            // With a half board of 192 and a width of 172 the centre may move 106 either way. The
            // floor of 0 centres an overlong text and keeps the clamp's bounds in order.
            const float room = std::max(0.0f, _boardHalf - width * 0.5f);
            at.x = std::clamp(at.x, -room, room);
            if (i < _pills.size() && _pills[i]) {
                _pills[i]->width = width;
                _pills[i]->height = static_cast<float>(label->fontSize) + 16;
            }
            textRuns_[i] = Running{now, at, ++order_};
            label->transform().localPosition = at;
            label->setAlpha(1);
            label->gameObject()->SetActive(true);
        }
    }

    // Without a grid n is 0, so the far cell is looked up at -1, comes back null and no band is
    // shown.
    const int n = GridManager::_instance ? GridManager::_instance->_gridLength : 0;
    const float across = GridManager::_instance ? GridManager::_instance->cellWidth : 64;
    auto flash = [&](GridElement* a, GridElement* b) {
        if (_flashes.empty() || !a || !b) return;
        const size_t i = nextFlash_++ % _flashes.size();
        Sprite* band = _flashes[i];
        if (!band) return;
        GridManager::LayOverCells(*band, root, *a, *b, across);
        band->setAlpha(_flashAlpha);
        band->gameObject()->SetActive(true);
        flashRuns_[i] = Running{now, band->transform().localPosition, ++order_};
    };
    if (row) flash(GridManager::CellAt(x, 0), GridManager::CellAt(x, n - 1));
    if (column) flash(GridManager::CellAt(0, y), GridManager::CellAt(n - 1, y));
}

void ClearPopups::Update() {
    const float now = Time::time;
    for (size_t i = 0; i < _texts.size() && i < textRuns_.size(); ++i) {
        Label* label = _texts[i];
        Running& run = textRuns_[i];
        if (!label || run.started < 0) continue;
        const float t = (now - run.started) / _textDuration;
        if (t >= 1) {
            run.started = -1;
            label->gameObject()->SetActive(false);
            continue;
        }
        // Rises at once, stays readable for the first third, then fades.
        label->transform().localPosition = run.origin + Vec3{0, _textRise * Curves::EaseOut(t), 0};
        // The fade starts from full alpha without a jump: t = 0.675 gives 0.5.
        label->setAlpha(t < 0.35f ? 1.0f : 1.0f - (t - 0.35f) / 0.65f);
    }
    for (size_t i = 0; i < _flashes.size() && i < flashRuns_.size(); ++i) {
        Sprite* band = _flashes[i];
        Running& run = flashRuns_[i];
        if (!band || run.started < 0) continue;
        const float t = (now - run.started) / _flashDuration;
        if (t >= 1) {
            run.started = -1;
            band->gameObject()->SetActive(false);
            continue;
        }
        band->setAlpha(_flashAlpha * (1 - t));
    }
}

std::vector<std::string> ClearPopups::Shown() const {
    std::vector<std::pair<int, std::string>> live;
    for (size_t i = 0; i < _texts.size() && i < textRuns_.size(); ++i)
        if (_texts[i] && textRuns_[i].started >= 0) live.emplace_back(textRuns_[i].order, _texts[i]->text);
    // Slots are reused, so slot 0 can be newer than slot 1; the order number restores the
    // sequence.
    std::sort(live.begin(), live.end());
    std::vector<std::string> out;
    for (auto& [order, text] : live) out.push_back(text);
    return out;
}

}  // namespace zumlo
