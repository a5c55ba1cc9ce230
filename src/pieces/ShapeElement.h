#pragma once
#include <vector>

#include "model/Board.h"
#include "model/Shapes.h"
#include "pieces/TileElement.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Tween.h"

namespace zumlo {

// A piece of one to four tiles held together in one of the ten forms, dragged from the tray to the board.
class ShapeElement : public Behaviour<ShapeElement> {
public:
    Part<TweenScale> _tweenScale;
    std::vector<Ref<TileElement>> _childs;  // tiles in tile order; set on the template
    std::vector<int> _numbers;              // one per tile, same order
    Vec3 initialPos{};                      // home slot, local coordinates of the tray
    Part<TweenRotation> _tweenRotation;
    Vec3 _prevRotation{};
    ShapeType _shapeType = ShapeType::Shape_1_1;

    static constexpr float kSlideDistance = 720.0f;
    static constexpr float kSlideDuration = 0.4f;
    static constexpr float kTrayScale = 0.6f;
    static constexpr float kDestroyDelay = 0.5f;
    static constexpr float kGoHomeDuration = 0.15f;

    void Awake() override;
    void Start() override;

    void SetNumbers_Auto();
    void SetNumbers_Load(const std::vector<int>& _temp);
    bool CheckNumbers() const;
    void RotateShape();
    bool CanPlace_shape();
    void Place_Shape_OnGrid();
    void CheckGrid_AfterPlacedShape();
    void SetTweenScale(Vec3 _from, Vec3 _to, float _duration);
    void Set_Select_Shape_Scale();
    void Reset_Scale();
    // While carried the tiles draw above the board's tiles; placing or returning restores the normal depths.
    void SetCarriedDepth();
    // A quick eased slide back to the slot after a refused drop or a put-back.
    void GoHome(Vec3 home);

    // After a successful CanPlace_shape: the cell each tile would take, in tile order, and the tiles' numbers.
    std::vector<model::Cell> TargetCells() const;
    std::vector<int> TileNumbers() const;
};

}  // namespace zumlo
