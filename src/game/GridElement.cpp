/*
 * Keeps a cell's tile reference and its collider in step: taking a tile switches the collider off,
 * and giving the tile up for destruction switches it on and empties the reference. A tile leaves
 * either at once, towards a given position, or after a 0.3 second delay during which the cell
 * still counts as occupied.
 */
#include "game/GridElement.h"

#include "pieces/TileElement.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "services/Custom_IDN.h"

namespace zumlo {

void GridElement::Awake() { _collider = gameObject()->GetComponent<BoxCollider>(); }

bool GridElement::HasChild() const {
    // A tile already destroyed this frame is no longer on the board.
    for (Transform* ch : transform().children())
        if (!ch->gameObject()->destroyPending()) return true;
    return false;
}

int GridElement::TileValue() const {
    if (TileElement* t = _NumberTile.get()) return t->_numberValue;
    return 0;
}

void GridElement::SetNumberTile(TileElement* _tile) {
    _NumberTile = Ref<TileElement>(_tile);
    DisableCollider();
}

void GridElement::DisableCollider() {
    if (!_collider) _collider = gameObject()->GetComponent<BoxCollider>();
    if (_collider) _collider->setEnabled(false);
}

void GridElement::EnableCollider() {
    if (!_collider) _collider = gameObject()->GetComponent<BoxCollider>();
    if (_collider) _collider->setEnabled(true);
}

void GridElement::DestroyChildTile_byPos(Vec3 _endPos) {
    TileElement* tile = _NumberTile.get();
    if (!tile) return;
    EnableCollider();
    // Moved out of the cell first, the tile no longer counts in HasChild() while its own
    // destruction plays.
    tile->transform().SetParent(transform().parent(), true);
    tile->DestroyTile_byPos(_endPos);
    tile->changeDestroyColor();
    _NumberTile.reset();
}

void GridElement::DestroyChildTile_byScale() {
    TileElement* tile = _NumberTile.get();
    if (!tile) return;
    tile->SetTweenAlpha(1, 0, 0.2f);
    tile->ResetAlpha();
    tile->changeDestroyColor();
    Invoke("DestroyAfterDelay_Scale", 0.3f);
}

void GridElement::DestroyAfterDelay_Scale() {
    TileElement* tile = _NumberTile.get();
    // When a row and a column clear together, their shared cell is asked twice; a second call, or
    // one after a board reset, finds no tile and stops here.
    if (!tile) return;
    Custom_IDN::TriggerHaptic(TriggerType::Heavy);
    EnableCollider();
    tile->transform().SetParent(transform().parent(), true);
    tile->DestroyTile_byScale();
    _NumberTile.reset();
}

const InvokeMap* GridElement::invokables() const {
    static const InvokeMap m =
        MakeInvokeMap<GridElement>({{"DestroyAfterDelay_Scale", &GridElement::DestroyAfterDelay_Scale}});
    return &m;
}

}  // namespace zumlo
