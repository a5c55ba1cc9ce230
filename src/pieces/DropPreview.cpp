/*
 * Shows what letting go of the carried shape would do: marks on the cells it would fill, bands on
 * the lines its first clear would take, and a 10 on those lines' sum labels. Follow builds the
 * lists anew on each call and Hide empties them; both end in Show, which brings sprites and labels
 * in line with the lists. The lines whose labels were overwritten are remembered apart, so that
 * RestoreSums can undo them after the lists have changed.
 */
#include "pieces/DropPreview.h"

#include "game/GridElement.h"
#include "game/GridManager.h"
#include "game/SumElement.h"
#include "game/SumManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileElement.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widget.h"

namespace zumlo {

namespace {

SumElement* Indicator(const std::vector<SumElement*>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void DropPreview::Follow(ShapeElement& shape, bool canTakeInput) {
    carrying = true;
    cells.clear();
    rows.clear();
    cols.clear();
    // The release's own test: scale reached, every tile over a free cell (nearest-cell rule), input allowed.
    if (canTakeInput && shape.CanPlace_shape() && GridManager::_instance) {
        // CanPlace_shape must have run just before, since it makes the tiles record the cells that
        // TargetCells reads. TargetCells skips a tile without a cell, so index i means the same
        // tile in both lists only when none is skipped.
        const std::vector<model::Cell> targets = shape.TargetCells();
        for (size_t i = 0; i < targets.size(); ++i) {
            // Each mark takes its own tile's colour, so it follows the theme and the number colours.
            TileElement* tile = i < shape._childs.size() ? shape._childs[i].get() : nullptr;
            if (i < _cellMarks.size() && _cellMarks[i] && tile && tile->_transformSprite)
                _cellMarks[i]->color = tile->_transformSprite->color;
            cells.push_back({targets[i].row, targets[i].col});
        }
        // The lines the drop's first clear takes, as the move will work them out.
        if (auto clear = GridManager::_instance->FirstClearOf(targets, shape.TileNumbers())) {
            if (clear->row) rows.push_back(clear->pivot.row);
            if (clear->col) cols.push_back(clear->pivot.col);
        }
    }
    Show();
}

void DropPreview::Hide() {
    carrying = false;
    cells.clear();
    rows.clear();
    cols.clear();
    Show();
}

void DropPreview::Show() {
    const Transform& root = transform();
    for (size_t i = 0; i < _cellMarks.size(); ++i) {
        Sprite* mark = _cellMarks[i];
        if (!mark) continue;
        // A mark beyond the last cell gets no cell and is switched off: a two-tile shape lights
        // marks 0 and 1.
        GridElement* cell = i < cells.size() ? GridManager::CellAt(cells[i][0], cells[i][1]) : nullptr;
        mark->gameObject()->SetActive(cell != nullptr);
        if (!cell) continue;
        mark->transform().localPosition = root.InverseTransformPoint(cell->transform().position());
        mark->transform().localPosition.z = 0;
        mark->setAlpha(_cellAlpha);
    }
    const int n = GridManager::_instance ? GridManager::_instance->_gridLength : 0;
    const float across = GridManager::_instance ? GridManager::_instance->cellWidth : 64;
    size_t band = 0;
    auto showBand = [&](GridElement* a, GridElement* b) {
        if (band >= _lineBands.size() || !_lineBands[band] || !a || !b) return;
        // Bands are handed out in order, so with a row and a column the row takes band 0 and the
        // column band 1; the loop below switches off the rest.
        Sprite* mark = _lineBands[band++];
        GridManager::LayOverCells(*mark, root, *a, *b, across);
        mark->color = _bandColor;
        mark->setAlpha(_bandAlpha);
        mark->gameObject()->SetActive(true);
    };
    for (int r : rows) showBand(GridManager::CellAt(r, 0), GridManager::CellAt(r, n - 1));
    for (int c : cols) showBand(GridManager::CellAt(0, c), GridManager::CellAt(n - 1, c));
    for (; band < _lineBands.size(); ++band)
        if (_lineBands[band]) _lineBands[band]->gameObject()->SetActive(false);

    // Old labels go back first; otherwise a line that has just left the preview would keep showing
    // 10.
    RestoreSums();
    if (!SumManager::_instance) return;
    auto showTen = [&](SumElement* e) {
        if (!e || !e->_numberLable) return;
        e->_numberLable->text = "10";
        e->_numberLable->color = _sumColor;
    };
    for (int r : rows) showTen(Indicator(SumManager::_instance->HorizontalList_Right, r));
    for (int c : cols) showTen(Indicator(SumManager::_instance->VerticleList_Up, c));
    sumRowsShown_ = rows;
    sumColsShown_ = cols;
}

void DropPreview::RestoreSums() {
    if (!SumManager::_instance) return;
    // The indicator keeps its own value throughout; only its label showed the would-be sum.
    auto restore = [](SumElement* e) {
        if (e) e->ShowOnLabel(e->_numberValue);
    };
    for (int r : sumRowsShown_) restore(Indicator(SumManager::_instance->HorizontalList_Right, r));
    for (int c : sumColsShown_) restore(Indicator(SumManager::_instance->VerticleList_Up, c));
    // Emptied so that a second call does not touch the labels again.
    sumRowsShown_.clear();
    sumColsShown_.clear();
}

}  // namespace zumlo
