/*
 * Creates one sum indicator per column and per row, placed to line up with the board's cells, and
 * files them by index for GridManager to fill. Initialize() takes the board's size from
 * GameManager when there is one.
 */
#include "game/SumManager.h"

#include <string>

#include "game/GameManager.h"
#include "game/SumElement.h"
#include "platform/core/Scene.h"

namespace zumlo {

void SumManager::Initialize() {
    if (GameManager* gm = GameManager::_instance) {
        cellWidth = gm->cellWidth;
        _gridLength = gm->_gridLength;
    }
    // With 6 cells of 64, _bufferY is 52, deltaX 160 and deltaY 208. The column indicators sit at
    // height 260, and the row indicators at x 208 run from -108 to 212, the same heights as the
    // board's rows.
    _bufferY = cellWidth * 0.5f + 20;
    deltaX = cellWidth * (_gridLength * 0.5f - 0.5f);
    deltaY = cellWidth * (_gridLength * 0.5f + 0.25f);
    // Sized first, because GenerateSumElements() writes by index; without a template the slots
    // stay null.
    VerticleList_Up.assign(static_cast<size_t>(_gridLength), nullptr);
    HorizontalList_Right.assign(static_cast<size_t>(_gridLength), nullptr);
    GenerateSumElements();
}

void SumManager::GenerateSumElements() {
    if (!_sumElementTemplate) return;
    auto make = [&](float x, float y, const std::string& name) -> SumElement* {
        GameObject* go = Instantiate(_sumElementTemplate, gameObject());
        go->transform.localPosition = {x, y, 0};
        go->transform.localScale = {1, 1, 1};
        go->name = name;
        return go->GetComponent<SumElement>();
    };
    for (int j = 0; j < _gridLength; ++j)
        VerticleList_Up[static_cast<size_t>(j)] =
            make(cellWidth * j - deltaX, deltaY + _bufferY, std::to_string(j) + ",0");
    for (int i = 0; i < _gridLength; ++i)
        HorizontalList_Right[static_cast<size_t>(i)] =
            make(deltaY, cellWidth * i - deltaX + _bufferY, "0," + std::to_string(i));
}

void SumManager::Reset() {
    for (int index = 0; index < _gridLength; ++index) {
        if (static_cast<size_t>(index) < VerticleList_Up.size() && VerticleList_Up[static_cast<size_t>(index)])
            VerticleList_Up[static_cast<size_t>(index)]->SetNumberOnTile(0);
        if (static_cast<size_t>(index) < HorizontalList_Right.size() &&
            HorizontalList_Right[static_cast<size_t>(index)])
            HorizontalList_Right[static_cast<size_t>(index)]->SetNumberOnTile(0);
    }
}

}  // namespace zumlo
