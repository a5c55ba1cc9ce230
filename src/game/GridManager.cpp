/*
 * Runs a move from the placed tiles to its end. Check_AfterPlaced2() picks one placed position
 * whose row or column sums to 10 and hands it to DestroyLine(), which schedules Check_Grid() a
 * second later; that rescans the whole board and calls DestroyLine() again for as long as a line
 * is found. The chain ends in Check_for_GameOver(), which either saves the board or ends the game.
 * The steps read the cells from the shared GridArray, so InitializeGrid() has to come first, and
 * _multiplier carries the length of the chain from one clear to the next.
 */
#include "game/GridManager.h"

#include <algorithm>
#include <string>

#include "game/ClearPopups.h"
#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/HUD_Manager.h"
#include "game/SumElement.h"
#include "game/SumManager.h"
#include "pieces/InputManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/ShapeType.h"
#include "pieces/TileManager.h"
#include "platform/core/Scene.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/GameStats.h"
#include "presentation/SaveManager.h"

namespace zumlo {

void GridManager::OnDestroy() {
    // GridArray is static, so only the current instance may empty it; another board being
    // destroyed must not wipe the cells in use.
    if (_instance == this) GridArray.clear();
}

// ---- building and clearing the board ----

void GridManager::InitializeGrid() {
    if (GameManager* gm = GameManager::_instance) {
        cellWidth = gm->cellWidth;
        _gridLength = gm->_gridLength;
    }
    // The slots start as null, so without a template the board reads as cells that count 0 and are
    // not free.
    GridArray.assign(static_cast<size_t>(_gridLength),
                     std::vector<GridElement*>(static_cast<size_t>(_gridLength), nullptr));
    // With 6 cells of 64, deltaX is 64 * 2.5 = 160 and the columns run from -160 to 160. deltaY is
    // 64, which puts row 0 at -64 - 64 + 20 = -108 and row 5 at 212.
    deltaX = cellWidth * (_gridLength * 0.5f - 0.5f);
    deltaY = cellWidth * (_gridLength * 0.5f - 2.0f);
    GenerateGrid();
}

void GridManager::GenerateGrid() {
    if (!_GridElementTemplate) return;
    for (int r = 0; r < _gridLength; ++r) {
        for (int c = 0; c < _gridLength; ++c) {
            GameObject* go = Instantiate(_GridElementTemplate, gameObject());
            go->transform.localPosition = {cellWidth * c - deltaX, cellWidth * r - deltaY - cellWidth + 20, 0};
            go->transform.localScale = {1, 1, 1};
            go->name = std::to_string(r) + " " + std::to_string(c);
            GridElement* cell = go->GetComponent<GridElement>();
            GridArray[static_cast<size_t>(r)][static_cast<size_t>(c)] = cell;
            if (cell) {
                cell->row_no = r;
                cell->col_no = c;
            }
        }
    }
}

void GridManager::ResetGrid() {
    for (auto& row : GridArray) {
        for (GridElement* cell : row) {
            if (!cell || !cell->_NumberTile) continue;
            cell->EnableCollider();
            Destroy(cell->_NumberTile->gameObject());
            // The cell itself stays for the next game; only its tile goes, and the cleared
            // reference makes TileValue() return 0.
            cell->_NumberTile.reset();
        }
    }
}

// ---- line sums ----

namespace {
// Positions off the board give null, which the helpers below read as value 0 or as not free, so
// callers need no bounds checks of their own.
GridElement* CellAt(int r, int c) {
    if (r < 0 || c < 0 || static_cast<size_t>(r) >= GridManager::GridArray.size()) return nullptr;
    const auto& row = GridManager::GridArray[static_cast<size_t>(r)];
    return static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : nullptr;
}
// A cell whose tile decides a clear: a tile child and a set _NumberTile.
int ClearValue(const GridElement* cell) {
    return (cell && cell->HasChild() && cell->_NumberTile) ? cell->TileValue() : 0;
}
// A cell as the indicators and the end-of-game sums read it: any child counts.
int ShownValue(const GridElement* cell) { return (cell && cell->HasChild()) ? cell->TileValue() : 0; }
bool IsFree(int r, int c) {
    const GridElement* cell = CellAt(r, c);
    return cell && !cell->HasChild();
}
// Shows `value` on indicator `i` of one of the sum lists.
void ShowSum(const std::vector<SumElement*>& list, int i, int value) {
    if (i >= 0 && static_cast<size_t>(i) < list.size() && list[static_cast<size_t>(i)])
        list[static_cast<size_t>(i)]->SetNumberOnTile(value);
}
}  // namespace

// The row need not be full, but the sum has to be exactly 10: 4 + 6 clears with four cells empty,
// while 4 + 7 stays on the board.
bool GridManager::CheckFor_Horizontal(int x, int y) {
    (void)y;
    int total = 0;
    for (int c = 0; c < _gridLength; ++c) total += ClearValue(CellAt(x, c));
    return total == 10;
}

bool GridManager::CheckFor_Vertical(int x, int y) {
    (void)x;
    int total = 0;
    for (int r = 0; r < _gridLength; ++r) total += ClearValue(CellAt(r, y));
    return total == 10;
}

int GridManager::RowSum(int r) const {
    int total = 0;
    for (int c = 0; c < _gridLength; ++c) total += ShownValue(CellAt(r, c));
    return total;
}

int GridManager::ColumnSum(int c) const {
    int total = 0;
    for (int r = 0; r < _gridLength; ++r) total += ShownValue(CellAt(r, c));
    return total;
}

// ---- clearing ----

void GridManager::Check_AfterPlaced2(const std::vector<std::array<int, 2>>& _posList) {
    if (GameStats::_instance) GameStats::_instance->TilesPlaced(static_cast<int>(_posList.size()));
    // Each placement starts a new chain; the rescans that follow leave this value alone so that it
    // can grow.
    _multiplier = 0;
    int best = 0;
    int picked = -1;
    bool pickedH = false, pickedV = false;
    for (size_t i = 0; i < _posList.size(); ++i) {
        const int r = _posList[i][0], c = _posList[i][1];
        const bool h = CheckFor_Horizontal(r, c);
        const bool v = CheckFor_Vertical(r, c);
        const int weight = (h ? 10 : 0) + (v ? 10 : 0);
        // Only a larger weight replaces the pick, so the earliest placed tile wins a tie. With
        // weights 10, 20, 20 the second tile is picked, because both its row and its column clear.
        // Other finished lines are left to the rescan.
        if (weight > best) {
            best = weight;
            picked = static_cast<int>(i);
            pickedH = h;
            pickedV = v;
        }
    }
    if (picked < 0) {
        Check_for_GameOver();
        return;
    }
    // The placed tiles are down and scored: saved now, a game left while the clear plays out resumes with
    // them, and the resume's own check clears the line again.
    SaveManager::SaveFile();
    const auto& pos = _posList[static_cast<size_t>(picked)];
    DestroyLine(pickedH, pickedV, pos[0], pos[1]);
}

void GridManager::DestroyLine(bool _hc, bool _vc, int x, int y) {
    // The first clear of a move scores 10 per line, the next 20, then 30. A row and a column
    // cleared together in the second step give 20 + 20 = 40.
    _multiplier += 1;
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_DeleteLine_Sound(_multiplier);
    if (ClearPopups::_instance) ClearPopups::_instance->ShowClear(_hc, _vc, x, y, _multiplier);
    if (GameStats::_instance) GameStats::_instance->LinesCleared((_hc ? 1 : 0) + (_vc ? 1 : 0), _multiplier);
    GridElement* pivot = CellAt(x, y);
    // Tiles are moved under the cell's parent before they go, so the target is the pivot's
    // position in that parent's space.
    const Vec3 pivotPos = pivot ? pivot->transform().localPosition : Vec3{};
    if (_hc) {
        for (int c = 0; c < _gridLength; ++c) {
            GridElement* cell = CellAt(x, c);
            if (!cell || !cell->HasChild()) continue;
            // The pivot keeps its tile for another 0.3 seconds, while the others in the row give
            // theirs up at once. It is therefore still occupied when the column pass below reaches
            // it.
            if (c == y)
                cell->DestroyChildTile_byScale();
            else
                cell->DestroyChildTile_byPos(pivotPos);
        }
        if (HUD_Manager::_instance) HUD_Manager::_instance->UpdateScoreLabel(_multiplier * 10, true);
    }
    if (_vc) {
        for (int r = 0; r < _gridLength; ++r) {
            GridElement* cell = CellAt(r, y);
            if (!cell || !cell->HasChild()) continue;
            if (r == x)
                cell->DestroyChildTile_byScale();
            else
                cell->DestroyChildTile_byPos(pivotPos);
        }
        if (HUD_Manager::_instance) HUD_Manager::_instance->UpdateScoreLabel(_multiplier * 10, true);
    }
    if (_hc || _vc) {
        resolving_ = true;
        // The wait must outlast the pivot's 0.3 second delay, or the rescan would still count its
        // tile. Until then IsResolving() holds back the pause screen.
        Invoke("Check_Grid", 1.0f);
    }
}

void GridManager::Check_Grid() {
    // Lowered before the scan, because DestroyLine() raises it again within this same call if the
    // cascade goes on.
    resolving_ = false;
    Update_Sum_Values();
    int best = 0;
    int keptR = -1, keptC = -1;
    bool keptH = false, keptV = false;
    for (int r = 0; r < _gridLength; ++r) {
        for (int c = 0; c < _gridLength; ++c) {
            GridElement* cell = CellAt(r, c);
            if (!cell || !cell->HasChild()) continue;
            const bool h = CheckFor_Horizontal(r, c);
            const bool v = CheckFor_Vertical(r, c);
            const int weight = (h ? 10 : 0) + (v ? 10 : 0);
            // The scan goes from the bottom row up and from left to right, so among equal weights
            // the lowest, then leftmost cell becomes the pivot. A cell that completes both its row
            // and its column beats an earlier one that completes a single line.
            if (weight > best) {
                best = weight;
                keptR = r;
                keptC = c;
                keptH = h;
                keptV = v;
            }
        }
    }
    if (keptR >= 0)
        DestroyLine(keptH, keptV, keptR, keptC);
    else
        Check_for_GameOver();
}

void GridManager::Update_Sum_Values() {
    SumManager* sums = SumManager::_instance;
    if (!sums) return;
    for (int r = 0; r < _gridLength; ++r) ShowSum(sums->HorizontalList_Right, r, RowSum(r));
    for (int c = 0; c < _gridLength; ++c) ShowSum(sums->VerticleList_Up, c, ColumnSum(c));
}

// ---- end of a move ----

void GridManager::Check_for_GameOver() {
    if (InputManager::instance) InputManager::instance->canTakeInput = true;
    // This stays true if numberTileList is empty, and the game then ends. The shapes on offer must
    // be in the list before this check runs.
    bool noneFits = true;
    if (TileManager::_instance) {
        for (auto& shape : TileManager::_instance->numberTileList) {
            if (!noneFits) break;
            ShapeElement* element = shape ? shape->GetComponent<ShapeElement>() : nullptr;
            noneFits = !(element && CanPlace_ShapeType(static_cast<int>(element->_shapeType)));
        }
    }
    SumManager* sums = SumManager::_instance;
    int overfull = 0;
    for (int r = 0; r < _gridLength; ++r) {
        const int sum = RowSum(r);
        if (sums) ShowSum(sums->HorizontalList_Right, r, sum);
        if (sum > 10) ++overfull;
    }
    for (int c = 0; c < _gridLength; ++c) {
        const int sum = ColumnSum(c);
        if (sums) ShowSum(sums->VerticleList_Up, c, sum);
        if (sum > 10) ++overfull;
    }
    // Overfull lines end the game even if a shape still fits, but only when all of them are above
    // 10: with 6 rows and 6 columns the count must reach 12, and 11 plays on.
    if (noneFits || overfull == 2 * _gridLength) {
        // The stored board goes before the end is announced, so that a finished game is not left
        // behind to be resumed.
        SaveManager::DeleteFile("GamePlay", "Board.txt");
        if (GameManager::_instance) GameManager::_instance->GameOver();
    } else {
        SaveManager::SaveFile();
    }
}

// Each scan walks the anchors that keep the whole footprint on the board, bottom row first, left to
// right, and tests the footprint's cells in tile order, stopping at the first occupied one.
namespace {
bool Scan(int n, ShapeType type) {
    const std::vector<ShapeCell>& cells = ShapeCells(type);
    // An empty footprint would pass the loop below untested and seem to fit at the first anchor.
    if (cells.empty()) return false;
    int rowHi = 0, colLo = 0, colHi = 0;
    for (const ShapeCell& cell : cells) {
        rowHi = std::max(rowHi, cell.row);
        colLo = std::min(colLo, cell.col);
        colHi = std::max(colHi, cell.col);
    }
    // The limits keep the footprint on the board. For rows 0 to 1 and columns -1 to 0 on a board
    // of 6, the anchors are rows 0 to 4 and columns 1 to 5.
    for (int r = 0; r <= n - 1 - rowHi; ++r) {
        for (int c = -colLo; c <= n - 1 - colHi; ++c) {
            bool fits = true;
            for (const ShapeCell& cell : cells) {
                if (!IsFree(r + cell.row, c + cell.col)) {
                    fits = false;
                    break;
                }
            }
            if (fits) return true;
        }
    }
    return false;
}
}  // namespace

bool GridManager::CanPlace_Shape_1_1() { return Scan(_gridLength, ShapeType::Shape_1_1); }
bool GridManager::CanPlace_Shape_2_1() { return Scan(_gridLength, ShapeType::Shape_2_1); }
bool GridManager::CanPlace_Shape_2_2() { return Scan(_gridLength, ShapeType::Shape_2_2); }
bool GridManager::CanPlace_Shape_3_1() { return Scan(_gridLength, ShapeType::Shape_3_1); }
bool GridManager::CanPlace_Shape_3_2() { return Scan(_gridLength, ShapeType::Shape_3_2); }
bool GridManager::CanPlace_Shape_3_3() { return Scan(_gridLength, ShapeType::Shape_3_3); }
bool GridManager::CanPlace_Shape_3_4() { return Scan(_gridLength, ShapeType::Shape_3_4); }
bool GridManager::CanPlace_Shape_3_5() { return Scan(_gridLength, ShapeType::Shape_3_5); }
bool GridManager::CanPlace_Shape_3_6() { return Scan(_gridLength, ShapeType::Shape_3_6); }
bool GridManager::CanPlace_Shape_4_1() { return Scan(_gridLength, ShapeType::Shape_4_1); }

bool GridManager::CanPlace_ShapeType(int shapeType) {
    if (!IsValidShapeType(shapeType)) return false;
    switch (static_cast<ShapeType>(shapeType)) {
        case ShapeType::Shape_1_1: return CanPlace_Shape_1_1();
        case ShapeType::Shape_2_1: return CanPlace_Shape_2_1();
        case ShapeType::Shape_2_2: return CanPlace_Shape_2_2();
        case ShapeType::Shape_3_1: return CanPlace_Shape_3_1();
        case ShapeType::Shape_3_2: return CanPlace_Shape_3_2();
        case ShapeType::Shape_3_3: return CanPlace_Shape_3_3();
        case ShapeType::Shape_3_4: return CanPlace_Shape_3_4();
        case ShapeType::Shape_3_5: return CanPlace_Shape_3_5();
        case ShapeType::Shape_3_6: return CanPlace_Shape_3_6();
        case ShapeType::Shape_4_1: return CanPlace_Shape_4_1();
    }
    // A shape kind without a case above ends up here and counts as not fitting, which can end a
    // game too early. A new kind needs its own case.
    return false;
}

const InvokeMap* GridManager::invokables() const {
    // The name must match the string that DestroyLine() passes to Invoke().
    static const InvokeMap m = MakeInvokeMap<GridManager>({{"Check_Grid", &GridManager::Check_Grid}});
    return &m;
}

}  // namespace zumlo
