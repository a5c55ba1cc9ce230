/*
 * Takes one tray shape from its slide into the tray, through numbering, pick-up and return, to its
 * landing on the grid. _childs and _numbers share one index, the tile order. CanPlace_shape must
 * come before a placement, because it makes the tiles record the cells under them; TargetCells,
 * TileNumbers and CheckGrid_AfterPlacedShape only read those records. Place_Shape_OnGrid gives the
 * move to the grid manager first, then places the tiles, then asks for the check.
 */
#include "pieces/ShapeElement.h"

#include <algorithm>
#include <array>

#include "game/GridElement.h"
#include "game/GridManager.h"
#include "model/Deal.h"
#include "pieces/TileManager.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/DailyGame.h"

namespace zumlo {

void ShapeElement::Awake() {
    _prevRotation = Vec3{0, 0, 0};
    _tweenScale = gameObject()->GetComponent<TweenScale>();
}

void ShapeElement::Start() {
    // The dealer puts every new shape 720 units right of its slot; it slides home from there.
    if (gameObject()->GetComponent<TweenPosition>()) return;
    auto* slide = gameObject()->AddComponent<TweenPosition>();
    // The slide ends kSlideDistance left of wherever the shape stands now, so its starting
    // position must be set before Start runs.
    const Vec3 from = transform().localPosition;
    slide->Begin(from, from + Vec3{-kSlideDistance, 0, 0}, kSlideDuration);
}

void ShapeElement::SetNumbers_Auto() {
    // The whole set is drawn again until no row or column of the shape reaches 10.
    if (TileManager::_instance)
        _numbers = model::DrawNumbers(_shapeType, static_cast<int>(_childs.size()),
                                      TileManager::_instance->number_probability, DailyGame::Source());
    else
        _numbers.assign(_childs.size(), 1);
    for (size_t i = 0; i < _childs.size(); ++i)
        if (TileElement* tile = _childs[i].get()) tile->SetNumberOnTile(_numbers[i]);
}

// Numbers beyond the tile count are ignored. Three tiles with a list of 4, 2 get 4, 2, 1.
void ShapeElement::SetNumbers_Load(const std::vector<int>& _temp) {
    _numbers.assign(_childs.size(), 0);
    for (size_t i = 0; i < _childs.size(); ++i) {
        // The save writer always stores one number per tile; a short list keeps the rest at 1.
        _numbers[i] = i < _temp.size() ? _temp[i] : 1;
        if (TileElement* tile = _childs[i].get()) tile->SetNumberOnTile(_numbers[i]);
    }
}

bool ShapeElement::CheckNumbers() const { return ShapeNumbersAllowed(_shapeType, _numbers); }

void ShapeElement::RotateShape() {
    // Snapping to the last turn's end finishes a turn still under way, so angles stay multiples of
    // 90: a call at 40 degrees of the first turn starts from 90 and ends at 180.
    transform().localEulerAngles = _prevRotation;
    if (!_tweenRotation) gameObject()->AddComponent<TweenRotation>();
    _tweenRotation = gameObject()->GetComponent<TweenRotation>();
    const Vec3 start = transform().localEulerAngles;
    const Vec3 end = start + Vec3{0, 0, 90};
    _tweenRotation->Begin(start, end, 0.2f);
    _prevRotation = end;
    for (auto& tile : _childs)
        if (tile) tile->RotateTile();
}

bool ShapeElement::CanPlace_shape() {
    // Still growing from tray size: a quick tap never places.
    if (transform().localScale.x < 1.0f) return false;
    size_t fits = 0;
    for (auto& tile : _childs)
        if (tile && tile->canPlace()) ++fits;  // every tile records its own cell, so no early stop
    // A missing tile leaves fits short of the count, and a shape without tiles is refused
    // outright.
    return !_childs.empty() && fits == _childs.size();
}

void ShapeElement::Place_Shape_OnGrid() {
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_PlaceShape_Sound();
    // The shape lives on for kDestroyDelay; with its collider off it cannot be picked up again
    // meanwhile.
    if (auto* box = gameObject()->GetComponent<BoxCollider>()) box->setEnabled(false);
    if (GridManager::_instance) GridManager::_instance->BeginMove(TargetCells(), TileNumbers());
    for (auto& tile : _childs)
        if (tile) tile->PlaceTile();
    CheckGrid_AfterPlacedShape();
    Destroy(gameObject(), kDestroyDelay);
}

std::vector<model::Cell> ShapeElement::TargetCells() const {
    std::vector<model::Cell> cells;
    for (const auto& tile : _childs) {
        GameObject* cellObj = tile ? tile->lastHitObj() : nullptr;
        const GridElement* cell = cellObj ? cellObj->GetComponent<GridElement>() : nullptr;
        if (cell) cells.push_back({cell->row_no, cell->col_no});
    }
    return cells;
}

// Skips the same tiles as TargetCells, so the two lists pair up by index: if the middle one of
// three has no cell, both hold the first and third.
std::vector<int> ShapeElement::TileNumbers() const {
    std::vector<int> numbers;
    for (const auto& tile : _childs) {
        GameObject* cellObj = tile ? tile->lastHitObj() : nullptr;
        if (cellObj && cellObj->GetComponent<GridElement>()) numbers.push_back(tile->_numberValue);
    }
    return numbers;
}

void ShapeElement::CheckGrid_AfterPlacedShape() {
    std::vector<std::array<int, 2>> cells;
    cells.reserve(_childs.size());
    for (auto& tile : _childs) {
        GameObject* cellObj = tile ? tile->lastHitObj() : nullptr;
        GridElement* cell = cellObj ? cellObj->GetComponent<GridElement>() : nullptr;
        if (cell) cells.push_back({cell->row_no, cell->col_no});
    }
    if (GridManager::_instance) GridManager::_instance->Check_AfterPlaced2(cells);
}

void ShapeElement::SetTweenScale(Vec3 _from, Vec3 _to, float _duration) {
    if (_tweenScale) _tweenScale->Begin(_from, _to, _duration);
}

void ShapeElement::Set_Select_Shape_Scale() {
    // Starts from tray size even if the shape was still shrinking. CanPlace_shape refuses until
    // this has brought the scale to 1.
    SetTweenScale({kTrayScale, kTrayScale, kTrayScale}, {1, 1, 1}, 0.2f);
    for (auto& tile : _childs)
        if (tile) tile->SetPickUpScale();
}

void ShapeElement::Reset_Scale() {
    // Starts from the current scale, so a shape let go half grown shrinks from there without a
    // jump.
    SetTweenScale(transform().localScale, {kTrayScale, kTrayScale, kTrayScale}, 0.2f);
    for (auto& tile : _childs)
        if (tile) tile->Reset_Scale();
}

void ShapeElement::SetCarriedDepth() {
    for (auto& tile : _childs)
        if (tile) tile->SetCarriedDepth();
}

}  // namespace zumlo

namespace zumlo {

void ShapeElement::GoHome(Vec3 home) {
    auto* slide = gameObject()->GetComponent<TweenPosition>();
    // Reuses the tween from Start or an earlier return, so that two do not pull at the position at
    // once.
    if (!slide) slide = gameObject()->AddComponent<TweenPosition>();
    slide->curve = Curves::EaseOut;
    // The eased end lands a rounding error short; the slot itself is exact, as the save and the tray expect.
    slide->onFinished = {[this, home] { transform().localPosition = home; }};
    slide->Begin(transform().localPosition, home, kGoHomeDuration);
}

}  // namespace zumlo
