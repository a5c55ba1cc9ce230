#pragma once
#include "model/Board.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Curve.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"

namespace zumlo {

// One square tile with a number. In the tray it is a child of a shape; on the board a child of its cell.
class TileElement : public Behaviour<TileElement> {
public:
    Part<Label> _numberLable;  // set on the template (the tile's first child)
    int _numberValue = 0;
    Curve _animCurve = Curves::EaseOut;  // every scale tween of this tile
    RaycastHit hit;                      // last placement ray
    Transform* hit_Obj = nullptr;        // board cell chosen by the last successful canPlace
    Part<TweenScale> _TweenScale;
    Part<TweenPosition> _TweenPos;
    Part<Sprite> _transformSprite;
    Part<TweenRotation> _tweenRotation;
    Vec3 _prevRotation{};
    Part<TweenAlpha> _tweenAlpha;  // on the number label, so fades touch the number only

    static constexpr int kDepthSprite = 10, kDepthLabel = 11;
    static constexpr int kCarriedDepthSprite = 30, kCarriedDepthLabel = 31;  // above everything on the board
    static constexpr float kRayLength = 1.0f;                                // world units
    static constexpr int kSearchSide = model::kBoardSize;                    // the board walk in canPlace

    void Awake() override;
    const InvokeMap* invokables() const override;

    void SetNumberOnTile(int _number);
    void ChangeTileColor(Color32 _tileColor, Color32 _textColor);
    void SetTweenScale(Vec3 _from, Vec3 _to, float _duration);
    void SetPickUpScale();
    void putOnGrid_Scale();
    void Reset_Scale();
    void SetDestroyScale();
    void SetTweenPosition(Vec3 _end);
    void SetTweenAlpha(float _from, float _to, float _duration);
    void ResetAlpha();
    void ResetAlpha_Delay();
    void DestroyTile_byScale();
    void DestroyTile_byPos(Vec3 _endPos);
    void changeDestroyColor();
    void RotateTile();
    void DecreaseDepth();
    void SetCarriedDepth();
    bool canPlace_onGrid();
    bool canPlace();
    GameObject* lastHitObj() const;
    void PlaceTile();

private:
    void lookUpParts();
};

}  // namespace zumlo
