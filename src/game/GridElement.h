#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace zumlo {

class TileElement;
class BoxCollider;

// One board cell. A tile lying on it is a child object of the cell and is referenced by _NumberTile;
// the collider is enabled exactly while the cell is free.
class GridElement : public Behaviour<GridElement> {
public:
    int row_no = 0;
    int col_no = 0;
    Ref<TileElement> _NumberTile;
    Part<BoxCollider> _collider;

    void Awake() override;

    void SetNumberTile(TileElement* _tile);
    void DisableCollider();
    void EnableCollider();
    void DestroyChildTile_byPos(Vec3 _endPos);
    void DestroyChildTile_byScale();
    void DestroyAfterDelay_Scale();

    // Occupancy markers as the rules read them.
    bool HasChild() const;  // at least one child object that is not being destroyed
    int TileValue() const;  // _numberValue of _NumberTile, 0 when empty

    const InvokeMap* invokables() const override;
};

}  // namespace zumlo
