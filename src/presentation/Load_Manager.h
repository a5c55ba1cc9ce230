#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace zumlo {

struct SavedGame;

// Rebuilds the board, the tray and the score from the save file when a saved game is resumed.
class Load_Manager : public SharedBehaviour<Load_Manager> {
public:
    static inline Load_Manager* _instance = nullptr;

    GameObject* _tileTemplate = nullptr;  // the dealer's single-tile template, so restored tiles match

    // Expects an empty tray and board (the caller clears them). Reads "GamePlay"/"Board.txt" and rebuilds
    // tiles, tray, score and best label, then runs the full-board check. A file that cannot be used is kept
    // aside, logged, and a fresh game is dealt instead; nothing of it reaches the board. True when the saved
    // game was restored.
    bool LoadGame();

    // Puts a checked saved game on the (empty) board and tray.
    void Apply(const SavedGame& game);
};

}  // namespace zumlo
