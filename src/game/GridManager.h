#pragma once
#include <array>
#include <optional>
#include <vector>

#include "model/Rules.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace zumlo {

class GridElement;
class Sprite;

// The board: builds the cells once, clears them for a new game, finds and clears lines that sum to 10,
// cascades the rescans and decides whether the game goes on.
class GridManager : public SharedBehaviour<GridManager> {
public:
    static inline GridManager* _instance = nullptr;
    // All cells, indexed [row][column]; row 0 at the bottom, column 0 at the left.
    static inline std::vector<std::vector<GridElement*>> GridArray;
    // The cell at (row, column), nullptr off the board or before it is built.
    static GridElement* CellAt(int r, int c);
    // Lays `band` over the cells from `first` to `last`, in the space of `root`: centred between them and
    // `across` longer than their centres' span each way, so both end cells are covered whole. The flash of a
    // clear and the drop preview's line bands mark a line this way.
    static void LayOverCells(Sprite& band, const Transform& root, const GridElement& first, const GridElement& last,
                             float across);

    GameObject* _GridElementTemplate = nullptr;
    float cellWidth = 64;
    float deltaX = 0;
    float deltaY = 0;
    int _gridLength = model::kBoardSize;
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

    // The board on screen as the rules read it, and with it the tray, the score and the multiplier.
    model::Board BoardModel() const;
    model::Game GameModel() const;
    int RowSum(int r) const;
    int ColumnSum(int c) const;

    // The drop: its whole outcome is worked out before a tile moves, and the settled game is saved at once,
    // so a game left while the clears play out resumes where they end.
    void BeginMove(const std::vector<model::Cell>& cells, const std::vector<int>& numbers);
    // The move being played back, if any.
    const std::optional<model::MoveOutcome>& PlayingMove() const { return move_; }
    // The clear a drop of `numbers` on `cells` would start with.
    std::optional<model::Clear> FirstClearOf(const std::vector<model::Cell>& cells,
                                             const std::vector<int>& numbers) const;

    const InvokeMap* invokables() const override;

private:
    // Every row and column indicator shows its sum on `board`.
    void ShowSums(const model::Board& board);
    // The delayed "Check_Grid": one from a playback that a new game has since replaced does nothing.
    void RescanDue();
    void PlayStep();
    void CountMove(const model::MoveOutcome& outcome);

    bool resolving_ = false;
    std::optional<model::MoveOutcome> move_;
    size_t nextStep_ = 0;
    bool counted_ = false;
    int pendingRescans_ = 0;
    int staleRescans_ = 0;
};

}  // namespace zumlo
