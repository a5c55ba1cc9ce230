#pragma once
#include <vector>

#include "model/Board.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace zumlo {

// The dealer: owns the tray of shapes on offer and deals three at a time by weighted chance.
class TileManager : public SharedBehaviour<TileManager> {
public:
    static inline TileManager* _instance = nullptr;

    GameObject* _TileElementTemplate = nullptr;       // recoloured by the themes
    std::vector<GameObject*> _shapeElementTemplates;  // entry k has _shapeType k
    std::vector<float> number_probability = std::vector<float>(6, 1.0f / 6);
    std::vector<float> shape_probability = std::vector<float>(10, 0.1f);
    std::vector<Ref<GameObject>> numberTileList;  // the tray, in the order added

    static constexpr float kSlotSpacing = model::kSlotSpacing;
    static constexpr float kDealtY = -240.0f;
    static constexpr float kRebuiltY = -220.0f;
    static constexpr float kTrayScale = 0.6f;
    static constexpr float kSlideFrom = 720.0f;  // new shapes start this far right of their slot

    void Reset();
    void DeleteAllShapes();
    void GenerateShapes();
    void GenerateShape_OnLoad(int _count, int _shapeNo, const std::vector<int>& _numbers);
    int GetRandomNumber();
    static int Choose(const std::vector<float>& probs);
    // Takes a placed shape out of the tray and deals three new ones when it was the last. That deal is not
    // saved: the placement saves once the shape's tiles are down, so the file never holds the new tray
    // without them.
    void RemoveShape_AfterPlaced(GameObject* _go);
    void SetDifficulty(int _number);

    // Level of the number weights for a score: 0 up to 349, 1 up to 799, else 2.
    static int LevelForScore(int score);
    // The weights SetDifficulty installs for a level (0..2).
    static const std::vector<float>& NumberWeights(int level);

    // The tray as the rules see it: kind and numbers of each shape, in list order.
    std::vector<model::TrayShape> TrayModel() const;

private:
    void DealShapes();
};

}  // namespace zumlo
