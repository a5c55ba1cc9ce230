/*
 * Runs a single number tile, from its label and colours to its animations, its search for a board
 * cell and its removal. Placing takes two steps: canPlace finds the nearest cell and stores it in
 * hit_Obj, then PlaceTile moves the tile there, so the test has to succeed first. lastHitObj gives
 * the shape and the drop preview that same stored cell. Delayed steps are started by name through
 * the invokables table.
 */
#include "pieces/TileElement.h"

#include <string>

#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "game/HUD_Manager.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/PrefKeys.h"
#include "presentation/Color_Handler.h"
#include "presentation/NumberColours.h"

namespace zumlo {

void TileElement::Awake() {
    _prevRotation = Vec3{0, 0, 0};
    lookUpParts();
}

// Parts that are absent stay null, and the methods that use them check for that.
void TileElement::lookUpParts() {
    GameObject* go = gameObject();
    _TweenScale = go->GetComponent<TweenScale>();
    _TweenPos = go->GetComponent<TweenPosition>();
    _transformSprite = go->GetComponent<Sprite>();
    if (go->transform.childCount() > 0) {
        GameObject* label = go->transform.GetChild(0)->gameObject();
        // The fade is added to the label, the first child, and kept disabled until one is
        // requested.
        _tweenAlpha = label->AddComponent<TweenAlpha>();
        _tweenAlpha->setEnabled(false);
    }
}

const InvokeMap* TileElement::invokables() const {
    // The names must match the strings passed to Invoke in ResetAlpha and DestroyTile_byScale.
    static const InvokeMap m = MakeInvokeMap<TileElement>({
        {"SetDestroyScale", &TileElement::SetDestroyScale},
        {"ResetAlpha_Delay", &TileElement::ResetAlpha_Delay},
    });
    return &m;
}

void TileElement::SetNumberOnTile(int _number) {
    _numberValue = _number;
    if (_numberLable) _numberLable->text = std::to_string(_number);
    NumberColours::Apply(*this);
}

void TileElement::ChangeTileColor(Color32 _tileColor, Color32 _textColor) {
    // Looks the sprite up directly when the cached pointer is not yet filled.
    Sprite* sprite = _transformSprite ? _transformSprite : gameObject()->GetComponent<Sprite>();
    if (sprite) sprite->color = Color::From(_tileColor);
    if (_numberLable) _numberLable->color = Color::From(_textColor);
    // Applied last, so any number colours it sets replace the theme colours just written.
    NumberColours::Apply(*this);
}

void TileElement::SetTweenScale(Vec3 _from, Vec3 _to, float _duration) {
    if (!_TweenScale) return;
    _TweenScale->curve = _animCurve;
    _TweenScale->Begin(_from, _to, _duration);
}

// A carried tile shrinks to 0.9 within its shape; putOnGrid_Scale takes it from there back to 1.
void TileElement::SetPickUpScale() { SetTweenScale({1, 1, 1}, {0.9f, 0.9f, 0.9f}, 0.2f); }

void TileElement::putOnGrid_Scale() { SetTweenScale({0.9f, 0.9f, 0.9f}, {1, 1, 1}, 0.2f); }

void TileElement::Reset_Scale() {
    DecreaseDepth();
    // Starts from the present scale, so interrupting the pick-up animation causes no jump.
    SetTweenScale(transform().localScale, {1, 1, 1}, 0.2f);
}

void TileElement::SetDestroyScale() { SetTweenScale({1, 1, 1}, {0, 0, 0}, 0.35f); }

void TileElement::SetTweenPosition(Vec3 _end) {
    if (_TweenPos) _TweenPos->Begin(transform().localPosition, _end, 0.3f);
    // The fade takes 0.2 seconds against 0.3 for the move, so the label is gone before the tile
    // arrives.
    SetTweenAlpha(1, 0, 0.2f);
}

void TileElement::SetTweenAlpha(float _from, float _to, float _duration) {
    if (_tweenAlpha) _tweenAlpha->Begin(_from, _to, _duration);
}

// The wait equals the 0.3 seconds of the slide in SetTweenPosition; after it the label fades in as
// 10.
void TileElement::ResetAlpha() { Invoke("ResetAlpha_Delay", 0.3f); }

void TileElement::ResetAlpha_Delay() {
    if (_numberLable) _numberLable->text = "10";
    SetTweenAlpha(0, 1, 0.2f);
}

void TileElement::DestroyTile_byScale() {
    if (_numberLable) _numberLable->text = "10";
    // The shrink starts at 0.25 and lasts 0.35 seconds, ending at 0.6, when the object is
    // destroyed. Changing one of these times means adjusting the others.
    Invoke("SetDestroyScale", 0.25f);
    Destroy(gameObject(), 0.6f);
}

void TileElement::DestroyTile_byPos(Vec3 _endPos) {
    SetTweenPosition(_endPos);
    // Leaves 0.05 seconds after the 0.3 second slide before the tile is removed.
    Destroy(gameObject(), 0.35f);
}

void TileElement::changeDestroyColor() {
    // The theme is read now, so a theme changed mid-game gives the current theme's flash.
    Color_Handler* themes = Color_Handler::_instance;
    const int theme = PrefKeys::GetCurrentTheme();
    // With no colour handler, or a theme index outside its list, the tile keeps its colour.
    if (!themes || theme < 0 || static_cast<size_t>(theme) >= themes->_CombineColors.size()) return;
    auto* tween = gameObject()->AddComponent<TweenColor>();
    const Color from = _transformSprite ? _transformSprite->color : Color{};
    tween->Begin(from, Color::From(themes->_CombineColors[static_cast<size_t>(theme)]), 0.1f);
}

// Turns by -90 degrees while RotateShape turns the whole shape by +90 over the same 0.2 seconds,
// so the number stays upright.
void TileElement::RotateTile() {
    // Jumps to the end of the previous turn first, so a call in mid-turn still ends on a multiple
    // of 90 degrees.
    transform().localEulerAngles = _prevRotation;
    if (!_tweenRotation) gameObject()->AddComponent<TweenRotation>();
    _tweenRotation = gameObject()->GetComponent<TweenRotation>();
    const Vec3 start = transform().localEulerAngles;
    const Vec3 end = start - Vec3{0, 0, 90};
    _tweenRotation->Begin(start, end, 0.2f);
    _prevRotation = end;
}

void TileElement::DecreaseDepth() {
    if (_transformSprite) _transformSprite->depth = kDepthSprite;
    if (_numberLable) _numberLable->depth = kDepthLabel;
}

void TileElement::SetCarriedDepth() {
    if (_transformSprite) _transformSprite->depth = kCarriedDepthSprite;
    if (_numberLable) _numberLable->depth = kCarriedDepthLabel;
}

// Only tests that the tile is over the board: the first thing hit along its forward direction must
// be a grid cell. Which cell is used is decided by distance in canPlace.
bool TileElement::canPlace_onGrid() {
    hit = RaycastHit{};
    if (!Physics::Raycast(transform().position(), transform().forward(), hit, kRayLength)) return false;
    return hit.collider && hit.collider->gameObject()->tag == "Grid_Element";
}

// Picks the cell nearest to the tile's centre, then asks whether it is free. On failure hit_Obj
// keeps its earlier value, so it describes the present position only after a true result.
bool TileElement::canPlace() {
    if (!canPlace_onGrid()) return false;
    const auto& grid = GridManager::GridArray;
    const Vec3 here = transform().position();
    // Also the search limit: a cell farther away than 1000 is not considered.
    float best = 1000;
    GridElement* kept = nullptr;
    // A fixed 6 x 6 walk, row by row; on equal distances the later cell wins.
    for (int row = 0; row < kSearchSide && row < static_cast<int>(grid.size()); ++row) {
        const auto& cells = grid[static_cast<size_t>(row)];
        for (int col = 0; col < kSearchSide && col < static_cast<int>(cells.size()); ++col) {
            GridElement* cell = cells[static_cast<size_t>(col)];
            if (!cell) continue;
            const float d = (cell->transform().position() - here).magnitude();
            if (d <= best) {
                best = d;
                kept = cell;
            }
        }
    }
    // An occupied nearest cell refuses the tile; the next nearest is not tried.
    if (!kept || kept->HasChild()) return false;
    hit_Obj = &kept->transform();
    return true;
}

GameObject* TileElement::lastHitObj() const { return hit_Obj ? hit_Obj->gameObject() : nullptr; }

void TileElement::PlaceTile() {
    if (!hit_Obj) return;
    // Moves the tile out of the shape's object, which ShapeElement destroys shortly after placing.
    // The world position is kept here, and the next line then centres the tile on the cell.
    transform().SetParent(hit_Obj, true);
    transform().localPosition = Vec3{0, 0, 0};
    // Registers the tile with its cell before Place_Shape_OnGrid has the grid check its lines.
    if (auto* cell = hit_Obj->gameObject()->GetComponent<GridElement>()) cell->SetNumberTile(this);
    putOnGrid_Scale();
    // Called once per placed tile, so a shape of four tiles passes 1 four times.
    if (HUD_Manager::_instance) HUD_Manager::_instance->UpdateScoreLabel(1, false);
    DecreaseDepth();
    if (GameManager::_instance) {
        GameManager::_instance->EnableUIRoot(false);
        GameManager::_instance->EnableUIRoot(true);
    }
}

}  // namespace zumlo
