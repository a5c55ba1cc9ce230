#include "presentation/Load_Manager.h"

#include <string>
#include "model/Board.h"

#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "game/HUD_Manager.h"
#include "game/SumManager.h"
#include "pieces/TileElement.h"
#include "pieces/TileManager.h"
#include "platform/core/Scene.h"
#include "platform/storage/Files.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/SaveManager.h"

namespace zumlo {

bool Load_Manager::LoadGame() {
    const int n = GameManager::_instance ? GameManager::_instance->_gridLength : model::kBoardSize;
    std::string why;
    // Everything is read and checked before the board is touched, so a damaged file never leaves half a game.
    auto game = SaveManager::ReadSavedGame(n, &why);
    if (!game) {
        // A file that is gone by now is simply absent; anything else is kept for a look.
        if (Files::Exists(SaveManager::FilePath(SaveManager::kFolder, SaveManager::GameFile())))
            SaveManager::KeepDamagedFile(SaveManager::kFolder, SaveManager::GameFile(), why);
        // As if there had been no file: a fresh game on the emptied board.
        if (GridManager::_instance) GridManager::_instance->ResetGrid();
        if (SumManager::_instance) SumManager::_instance->Reset();
        if (HUD_Manager::_instance) HUD_Manager::_instance->Reset();
        if (TileManager::_instance) TileManager::_instance->Reset();
        return false;
    }
    Apply(*game);
    return true;
}

void Load_Manager::Apply(const SavedGame& game) {
    const auto& cells = GridManager::GridArray;
    for (const SavedTile& t : game.Grid) {
        if (t.x >= static_cast<int>(cells.size()) || t.y >= static_cast<int>(cells[t.x].size())) continue;
        GridElement* cell = cells[t.x][t.y];
        if (!cell || !_tileTemplate) continue;
        GameObject* obj = Instantiate(_tileTemplate, cell->gameObject());
        obj->transform.SetParent(&cell->gameObject()->transform, false);
        obj->transform.localScale = {1, 1, 1};
        obj->transform.localPosition = {0, 0, 0};
        cell->DisableCollider();
        TileElement* tile = obj->GetComponent<TileElement>();
        cell->_NumberTile = tile;
        if (tile) tile->SetNumberOnTile(t.number);
    }

    if (TileManager::_instance) {
        for (size_t i = 0; i < game.ShapeArray.size(); ++i)
            TileManager::_instance->GenerateShape_OnLoad(static_cast<int>(i), game.ShapeArray[i].Shape,
                                                         game.ShapeArray[i].numbers);
    }

    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_slideShape_Sound();

    if (GameManager::_instance) GameManager::_instance->score = 0;
    if (HUD_Manager::_instance) {
        HUD_Manager::_instance->UpdateScoreLabel(game.Score, false);
        HUD_Manager::_instance->UpdateBestScoreLabel();
    }
    // A file written during a clear settles by the rescan's rule, counting its clears afresh.
    if (GridManager::_instance) {
        GridManager::_instance->_multiplier = 0;
        GridManager::_instance->Check_Grid();
    }
}

}  // namespace zumlo
