/*
 * Fills the tray with shapes and tracks what is on offer. A deal turns the current score into a
 * level, installs that level's number weights, then draws a kind for each slot and copies its
 * template; a rebuild takes slot, kind and numbers from its caller instead. Both append to
 * numberTileList, which also decides when the next deal is due.
 */
#include "pieces/TileManager.h"

#include <algorithm>

#include "game/GameManager.h"
#include "model/Deal.h"
#include "model/Shapes.h"
#include "pieces/ShapeElement.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/DailyGame.h"
#include "presentation/SaveManager.h"

namespace zumlo {

void TileManager::Reset() {
    DeleteAllShapes();
    GenerateShapes();
}

void TileManager::DeleteAllShapes() {
    // An entry whose object is already gone yields null and is skipped; the clear drops it with
    // the rest.
    for (auto& shape : numberTileList)
        if (GameObject* go = shape.get()) Destroy(go);
    numberTileList.clear();
}

int TileManager::LevelForScore(int score) { return model::LevelForScore(score); }

const std::vector<float>& TileManager::NumberWeights(int level) { return model::NumberWeights(level); }

void TileManager::SetDifficulty(int _number) {
    // A level out of range leaves the weights already installed in force.
    if (_number < 0 || _number > 2) return;
    const auto& row = NumberWeights(_number);
    // Only ever grows, so the copy below cannot run past the end; entries beyond the row's length
    // keep their old values.
    if (number_probability.size() < row.size()) number_probability.resize(row.size(), 0);
    std::copy(row.begin(), row.end(), number_probability.begin());
}

int TileManager::Choose(const std::vector<float>& probs) { return model::Choose(probs, DailyGame::Source()); }

// Shifted by one because the draw counts from 0 and tile numbers from 1.
int TileManager::GetRandomNumber() { return Choose(number_probability) + 1; }

void TileManager::GenerateShapes() {
    DealShapes();
    SaveManager::SaveFile();
}

void TileManager::DealShapes() {
    const int score = GameManager::_instance ? GameManager::_instance->score : 0;
    SetDifficulty(LevelForScore(score));

    // Declared outside the loop so that one flag serves every draw of this deal.
    bool hasLarge = false;
    // A daily deals from its day's own source, the same for every player.
    const model::Uniform uniform = DailyGame::Source();
    for (int i = 0; i < model::kTraySlots; ++i) {
        const int k = model::DrawKind(shape_probability, hasLarge, uniform);
        // A draw with no usable template leaves its slot empty; later shapes keep their places,
        // since the position comes from i and not from the list's size.
        if (k < 0 || static_cast<size_t>(k) >= _shapeElementTemplates.size() || !_shapeElementTemplates[k]) continue;
        GameObject* go = Instantiate(_shapeElementTemplates[static_cast<size_t>(k)], gameObject());
        auto* shape = go->GetComponent<ShapeElement>();
        // Centres the slots on 0: i = 0, 1, 2 gives minus one spacing, 0 and plus one spacing.
        const float slotX = kSlotSpacing * static_cast<float>(i) - kSlotSpacing;
        go->transform.localPosition = Vec3{slotX + kSlideFrom, kDealtY, 0};
        if (shape) shape->initialPos = Vec3{slotX, kDealtY, 0};
        go->transform.localScale = Vec3{kTrayScale, kTrayScale, kTrayScale};
        numberTileList.emplace_back(go);
        if (shape) shape->SetNumbers_Auto();
    }
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_slideShape_Sound();
}

// _count is the slot index, not a quantity. Nothing is cleared, saved or played here; the
// tutorial, for one, plays the slide sound itself after adding its pairs.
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

std::vector<model::TrayShape> TileManager::TrayModel() const {
    std::vector<model::TrayShape> tray;
    // Entries without a live shape are left out, so an index in the result can differ from the one
    // in numberTileList.
    for (const Ref<GameObject>& obj : numberTileList) {
        const GameObject* go = obj.get();
        const ShapeElement* shape = go ? go->GetComponent<ShapeElement>() : nullptr;
        if (shape) tray.push_back({shape->_shapeType, shape->_numbers});
    }
    return tray;
}

void TileManager::RemoveShape_AfterPlaced(GameObject* _go) {
    auto it = std::find_if(numberTileList.begin(), numberTileList.end(),
                           [_go](const Ref<GameObject>& r) { return _go && r == Ref<GameObject>(_go); });
    if (it != numberTileList.end()) numberTileList.erase(it);
    if (numberTileList.empty()) DealShapes();
}

}  // namespace zumlo
