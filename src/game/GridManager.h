#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace zumlo {

class GridElement;

// The board: builds the cells once, clears them for a new game, finds and clears lines that sum to 10,
// cascades the rescans and decides whether the game goes on.
class GridManager : public SharedBehaviour<GridManager> {
public:
    static inline GridManager* _instance = nullptr;
    // All cells, indexed [row][column]; row 0 at the bottom, column 0 at the left.
    static inline std::vector<std::vector<GridElement*>> GridArray;

    GameObject* _GridElementTemplate = nullptr;
    float cellWidth = 64;
    float deltaX = 0;
    float deltaY = 0;
    int _gridLength = 6;
    int _multiplier = 0;

    void OnDestroy() override;

    void InitializeGrid();
    void GenerateGrid();
    void ResetGrid();

    // Line rules. Pairs are (row, column).
    void Check_AfterPlaced2(const std::vector<std::array<int, 2>>& _posList);
    bool CheckFor_Horizontal(int x, int y);
    bool CheckFor_Vertical(int x, int y);
    void DestroyLine(bool _hc, bool _vc, int x, int y);
    void Check_Grid();
    void Update_Sum_Values();

    // End of a move.
    void Check_for_GameOver();
    bool CanPlace_Shape_1_1();
    bool CanPlace_Shape_2_1();
    bool CanPlace_Shape_2_2();
    bool CanPlace_Shape_3_1();
    bool CanPlace_Shape_3_2();
    bool CanPlace_Shape_3_3();
    bool CanPlace_Shape_3_4();
    bool CanPlace_Shape_3_5();
    bool CanPlace_Shape_3_6();
    bool CanPlace_Shape_4_1();
    // The scan for a shape kind by its value (0..9); any other value does not fit.
    bool CanPlace_ShapeType(int shapeType);

    // A clear has been made and its rescan is still to come: the move is playing out.
    bool IsResolving() const { return resolving_; }

    // Sums as the rules read them: cells with a child count.
    int RowSum(int r) const;
    int ColumnSum(int c) const;

    const InvokeMap* invokables() const override;

private:
    bool resolving_ = false;
};

}  // namespace zumlo
