#pragma once
#include <vector>
#include "model/Board.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace zumlo {

class SumElement;

// Builds the column indicators above the board and the row indicators to its right, and zeroes them.
class SumManager : public SharedBehaviour<SumManager> {
public:
    static inline SumManager* _instance = nullptr;

    GameObject* _sumElementTemplate = nullptr;
    std::vector<SumElement*> VerticleList_Up;       // index = column
    std::vector<SumElement*> HorizontalList_Right;  // index = row
    float cellWidth = 64;
    float deltaX = 0;
    float deltaY = 0;
    float _bufferY = 0;
    int _gridLength = model::kBoardSize;

    void Initialize();
    void GenerateSumElements();
    void Reset();
};

}  // namespace zumlo
