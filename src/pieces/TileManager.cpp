/*
 * Fills the tray with shapes and keeps the list of those still on offer. A deal first sets number
 * weights from the current score, then draws three kinds by weight and instantiates their
 * templates to the right of their slots. GenerateShapes saves after dealing, while the refill
 * after a placement calls DealShapes directly. Rebuilding from given numbers goes through
 * GenerateShape_OnLoad, which appends one shape without clearing the tray or saving.
 */
#include "pieces/TileManager.h"

#include <algorithm>

#include "game/GameManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/ShapeType.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/SaveManager.h"

namespace zumlo {

void TileManager::Reset() {
    DeleteAllShapes();
    GenerateShapes();
}

void TileManager::DeleteAllShapes() {
    // References whose object is already gone yield null and are simply dropped with the list.
    for (auto& shape : numberTileList)
        if (GameObject* go = shape.get()) Destroy(go);
    numberTileList.clear();
}

int TileManager::LevelForScore(int score) {
    if (score <= 349) return 0;
    if (score <= 799) return 1;
    return 2;
}

const std::vector<float>& TileManager::NumberWeights(int level) {
    static const std::vector<std::vector<float>> rows = {
        {0.22f, 0.21f, 0.21f, 0.16f, 0.10f, 0.10f},
        {0.20f, 0.22f, 0.21f, 0.15f, 0.12f, 0.10f},
        {0.19f, 0.20f, 0.20f, 0.17f, 0.12f, 0.12f},
    };
    // An out-of-range level gets the nearest row here, whereas SetDifficulty ignores it and keeps
    // the current weights.
    return rows[static_cast<size_t>(std::clamp(level, 0, 2))];
}

void TileManager::SetDifficulty(int _number) {
    if (_number < 0 || _number > 2) return;
    const auto& row = NumberWeights(_number);
    if (number_probability.size() < row.size()) number_probability.resize(row.size(), 0);
    std::copy(row.begin(), row.end(), number_probability.begin());
}

// Weights need not sum to 1, since the draw is scaled by their total. With 0.22, 0.21, ... and r =
// 0.30, the first entry fails, r drops to 0.08, and 0.08 < 0.21 picks index 1, which
// GetRandomNumber turns into 2.
int TileManager::Choose(const std::vector<float>& probs) {
    if (probs.empty()) return 0;
    float total = 0;
    for (float p : probs) total += p;
    float r = total * Random::value();
    for (size_t i = 0; i < probs.size(); ++i) {
        if (r < probs[i]) return static_cast<int>(i);
        r -= probs[i];
    }
    // Reached when rounding leaves r beyond the last weight, or when all weights are zero.
    return static_cast<int>(probs.size()) - 1;
}

int TileManager::GetRandomNumber() { return Choose(number_probability) + 1; }

void TileManager::GenerateShapes() {
    DealShapes();
    SaveManager::SaveFile();
}

void TileManager::DealShapes() {
    const int score = GameManager::_instance ? GameManager::_instance->score : 0;
    SetDifficulty(LevelForScore(score));

    // The heaviest small kind: what a second large kind turns into should the redraw below not end (no
    // weight on the small kinds, or a broken random source). The scene keeps every weight positive.
    int fallback = static_cast<int>(ShapeType::Shape_1_1);
    // Starting below zero lets a small kind of weight 0 still become the fallback; on equal
    // weights the lowest index wins.
    float fallbackWeight = -1;
    for (size_t k = 0; k < shape_probability.size(); ++k)
        if (!IsLargeShape(static_cast<ShapeType>(k)) && shape_probability[k] > fallbackWeight) {
            fallbackWeight = shape_probability[k];
            fallback = static_cast<int>(k);
        }

    // At most one large kind per deal: once set, further large draws are repeated until a small
    // one comes up.
    bool hasLarge = false;
    for (int i = 0; i < 3; ++i) {
        int k = Choose(shape_probability);
        for (int round = 0; hasLarge && IsLargeShape(static_cast<ShapeType>(k)); ++round)
            k = round < kMaxKindRounds && fallbackWeight > 0 ? Choose(shape_probability) : fallback;
        if (IsLargeShape(static_cast<ShapeType>(k))) hasLarge = true;

        // A kind without a template leaves its slot empty, so a deal can add fewer than three
        // shapes.
        if (k < 0 || static_cast<size_t>(k) >= _shapeElementTemplates.size() || !_shapeElementTemplates[k]) continue;
        GameObject* go = Instantiate(_shapeElementTemplates[static_cast<size_t>(k)], gameObject());
        auto* shape = go->GetComponent<ShapeElement>();
        // Slots 0, 1, 2 lie at x = -140, 0, 140, so the shapes start at 580, 720, 860; initialPos
        // holds the slot itself.
        const float slotX = kSlotSpacing * static_cast<float>(i) - kSlotSpacing;
        go->transform.localPosition = Vec3{slotX + kSlideFrom, kDealtY, 0};
        if (shape) shape->initialPos = Vec3{slotX, kDealtY, 0};
        go->transform.localScale = Vec3{kTrayScale, kTrayScale, kTrayScale};
        numberTileList.emplace_back(go);
        if (shape) shape->SetNumbers_Auto();
    }
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_slideShape_Sound();
}

void TileManager::GenerateShape_OnLoad(int _count, int _shapeNo, const std::vector<int>& _numbers) {
    if (_shapeNo < 0 || static_cast<size_t>(_shapeNo) >= _shapeElementTemplates.size()) return;
    const GameObject* original = _shapeElementTemplates[static_cast<size_t>(_shapeNo)];
    if (!original) return;
    GameObject* go = Instantiate(original, gameObject());
    auto* shape = go->GetComponent<ShapeElement>();
    if (shape) shape->SetNumbers_Load(_numbers);
    const float slotX = kSlotSpacing * static_cast<float>(_count) - kSlotSpacing;
    go->transform.localPosition = Vec3{slotX + kSlideFrom, kRebuiltY, 0};
    if (shape) shape->initialPos = Vec3{slotX, kRebuiltY, 0};
    go->transform.localScale = Vec3{kTrayScale, kTrayScale, kTrayScale};
    numberTileList.emplace_back(go);
}

void TileManager::RemoveShape_AfterPlaced(GameObject* _go) {
    // A null or unlisted object removes nothing, but an already empty tray is still refilled
    // below. The shape is only unlisted here, not destroyed.
    auto it = std::find_if(numberTileList.begin(), numberTileList.end(),
                           [_go](const Ref<GameObject>& r) { return _go && r == Ref<GameObject>(_go); });
    if (it != numberTileList.end()) numberTileList.erase(it);
    if (numberTileList.empty()) DealShapes();
}

}  // namespace zumlo
