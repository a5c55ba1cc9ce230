/*
 * Builds the board's cells, reads them back as a model::Board for the rules, and plays a move's
 * clears one step at a time. BeginMove works out the whole move ahead, and Check_AfterPlaced2
 * starts its playback. PlayStep hands a clear to DestroyLine, whose delayed rescan comes back
 * through RescanDue and Check_Grid to PlayStep until no step is left; Check_for_GameOver then
 * saves or ends the game. The progress lives in move_ and nextStep_, while two rescan counters
 * keep callbacks from a cleared board away from the next one.
 */
#include "game/GridManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ClearPopups.h"
#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/HUD_Manager.h"
#include "game/SumElement.h"
#include "game/SumManager.h"
#include "pieces/InputManager.h"
#include "pieces/TileElement.h"
#include "pieces/TileManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widget.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/GameStats.h"
#include "presentation/SaveManager.h"

namespace zumlo {

void GridManager::OnDestroy() {
    // GridArray is shared by the whole class, so only the current instance may empty it; another
    // one going away must leave the live board alone.
    if (_instance == this) GridArray.clear();
}

// ---- building and clearing the board ----

void GridManager::InitializeGrid() {
    if (GameManager* gm = GameManager::_instance) {
        cellWidth = gm->cellWidth;
        _gridLength = gm->_gridLength;
    }
    // Starts out all null, so a cell that is never generated reads as missing instead of as a
    // stray pointer.
    GridArray.assign(static_cast<size_t>(_gridLength),
                     std::vector<GridElement*>(static_cast<size_t>(_gridLength), nullptr));
    // Centres the columns: 6 cells of width 64 give 160, so they run from -160 to 160.
    deltaX = cellWidth * (_gridLength * 0.5f - 0.5f);
    // The rows are not centred. For 6 cells of 64 this is 64, and with the further shift in
    // GenerateGrid they run from -108 to 212.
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

// Frees the occupied cells and abandons any playback. The cells themselves stay, so the grid needs
// building only once.
void GridManager::ResetGrid() {
    for (auto& row : GridArray) {
        for (GridElement* cell : row) {
            if (!cell || !cell->_NumberTile) continue;
            cell->EnableCollider();
            Destroy(cell->_NumberTile->gameObject());
            cell->_NumberTile.reset();
        }
    }
    // A move still playing out belongs to the board just cleared: its later steps are dropped.
    move_.reset();
    resolving_ = false;
    // Rescans already queued will still fire, so all of them are marked stale. With two pending,
    // the next two calls of RescanDue only count down and the third one checks the new board.
    staleRescans_ = pendingRescans_;
}

// ---- line sums ----

GridElement* GridManager::CellAt(int r, int c) {
    // Callers pass indexes unchecked, such as -1 for the last cell of an empty grid, and rely on
    // null for anything off the board.
    if (r < 0 || c < 0 || static_cast<size_t>(r) >= GridArray.size()) return nullptr;
    const auto& row = GridArray[static_cast<size_t>(r)];
    return static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : nullptr;
}

// Stretches the band from the outer edge of one cell to that of the other: six cells of 64 have
// end centres 320 apart, plus 64 makes 384. The position is worked out in root's space, so the
// band has to be a direct child of root.
void GridManager::LayOverCells(Sprite& band, const Transform& root, const GridElement& first, const GridElement& last,
                               float across) {
    const Vec3 pa = root.InverseTransformPoint(first.transform().position());
    const Vec3 pb = root.InverseTransformPoint(last.transform().position());
    band.transform().localPosition = Vec3{(pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f, 0};
    band.width = std::abs(pb.x - pa.x) + across;
    band.height = std::abs(pb.y - pa.y) + across;
}

namespace {
// Shows `value` on indicator `i` of one of the sum lists.
void ShowSum(const std::vector<SumElement*>& list, int i, int value) {
    if (i >= 0 && static_cast<size_t>(i) < list.size() && list[static_cast<size_t>(i)])
        list[static_cast<size_t>(i)]->SetNumberOnTile(value);
}
}  // namespace

// Built afresh from the cells on each call, so an answer based on it is never older than the
// board. The result is a copy that callers may change freely.
model::Board GridManager::BoardModel() const {
    model::Board b;
    for (int r = 0; r < model::kBoardSize; ++r) {
        for (int c = 0; c < model::kBoardSize; ++c) {
            // The one reading of a cell: a tile child (not being destroyed) and its number; a free cell is 0.
            const GridElement* cell = CellAt(r, c);
            b.Set({r, c}, cell && cell->HasChild() ? cell->TileValue() : 0);
        }
    }
    return b;
}

// A snapshot for the rules. Without a TileManager the tray keeps its default, and without a
// GameManager the score is 0.
model::Game GridManager::GameModel() const {
    model::Game g;
    g.board = BoardModel();
    if (TileManager::_instance) g.tray = TileManager::_instance->TrayModel();
    g.score = GameManager::_instance ? GameManager::_instance->score : 0;
    g.multiplier = _multiplier;
    return g;
}

// Only the row index matters here; CheckFor_Vertical in turn uses only the column.
bool GridManager::CheckFor_Horizontal(int x, int y) {
    (void)y;
    return model::RowComplete(BoardModel(), x);
}

bool GridManager::CheckFor_Vertical(int x, int y) {
    (void)x;
    return model::ColumnComplete(BoardModel(), y);
}

int GridManager::RowSum(int r) const { return model::RowSum(BoardModel(), r); }
int GridManager::ColumnSum(int c) const { return model::ColumnSum(BoardModel(), c); }

// Tries the tiles out on a copy of the board, so asking about a drop changes no cell.
std::optional<model::Clear> GridManager::FirstClearOf(const std::vector<model::Cell>& cells,
                                                      const std::vector<int>& numbers) const {
    return model::FirstClear(model::PlaceTiles(BoardModel(), cells, numbers), cells);
}

// ---- clearing ----

void GridManager::BeginMove(const std::vector<model::Cell>& cells, const std::vector<int>& numbers) {
    // Place is given the numbers as well as the cells, so this has to run before the tiles lie on
    // the board. Check_AfterPlaced2 later picks the result up.
    move_ = model::Place(GameModel(), cells, numbers);
    nextStep_ = 0;
    counted_ = false;
    CountMove(*move_);
    // Without a clear the end check saves in this same frame; with one, the file holds the settled game from
    // now on, and a game decided by its cascade is ended (and its file removed) when the cascade is over.
    if (!move_->steps.empty()) SaveManager::SaveGame(move_->settled);
}

void GridManager::CountMove(const model::MoveOutcome& outcome) {
    // One outcome is counted once. Whoever replaces move_ must clear the flag, or the new
    // outcome's tiles and lines are left out of the statistics.
    if (counted_) return;
    counted_ = true;
    GameStats* stats = GameStats::_instance;
    if (!stats) return;
    if (!outcome.filled.empty()) stats->TilesPlaced(static_cast<int>(outcome.filled.size()));
    for (const model::ClearStep& step : outcome.steps) stats->LinesCleared(step.clear.Lines(), step.multiplier);
}

void GridManager::Check_AfterPlaced2(const std::vector<std::array<int, 2>>& _posList) {
    // A new move starts its chain over; DestroyLine raises this before using it, so the first
    // clear scores at 1.
    _multiplier = 0;
    std::vector<model::Cell> cells;
    // The order counts: a prepared move is reused only if its cells match this list one for one
    // and none of its steps has been played.
    for (const auto& pos : _posList) cells.push_back({pos[0], pos[1]});
    // The drop has worked the move out already; tiles put down some other way are worked out here.
    if (!move_ || move_->filled != cells || nextStep_ != 0) {
        // The tiles are on the board by now, so GameModel already includes them and Resolve needs
        // only their cells.
        model::Game g = GameModel();
        g.multiplier = 0;
        move_ = model::Resolve(g, cells);
        nextStep_ = 0;
        counted_ = false;
        CountMove(*move_);
    }
    PlayStep();
}

void GridManager::PlayStep() {
    // A move without clears comes straight here, so its end check runs in the same call. The move
    // is dropped first, leaving none in progress when the game is saved or ended.
    if (!move_ || nextStep_ >= move_->steps.size()) {
        move_.reset();
        Check_for_GameOver();
        return;
    }
    // The index moves on before the clear plays, so Check_Grid finds the step just played at
    // nextStep_ - 1.
    const model::Clear& clear = move_->steps[nextStep_++].clear;
    DestroyLine(clear.row, clear.col, clear.pivot.row, clear.pivot.col);
}

void GridManager::DestroyLine(bool _hc, bool _vc, int x, int y) {
    // Rises once per clear event, not per line: a row and a column cleared together as the second
    // event score 2 * kLinePoints each.
    _multiplier += 1;
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_DeleteLine_Sound(_multiplier);
    if (ClearPopups::_instance) ClearPopups::_instance->ShowClear(_hc, _vc, x, y, _multiplier);
    // A clear outside any worked-out move still counts.
    if (!move_ && GameStats::_instance) GameStats::_instance->LinesCleared((_hc ? 1 : 0) + (_vc ? 1 : 0), _multiplier);
    GridElement* pivot = CellAt(x, y);
    const Vec3 pivotPos = pivot ? pivot->transform().localPosition : Vec3{};
    if (_hc) {
        for (int c = 0; c < _gridLength; ++c) {
            GridElement* cell = CellAt(x, c);
            if (!cell || !cell->HasChild()) continue;
            // The pivot tile is already where the others are sent, so it goes by scale instead of
            // by position.
            if (c == y)
                cell->DestroyChildTile_byScale();
            else
                cell->DestroyChildTile_byPos(pivotPos);
        }
        if (HUD_Manager::_instance) HUD_Manager::_instance->UpdateScoreLabel(_multiplier * model::kLinePoints, true);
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
        if (HUD_Manager::_instance) HUD_Manager::_instance->UpdateScoreLabel(_multiplier * model::kLinePoints, true);
    }
    if (_hc || _vc) {
        // One rescan is queued even when a row and a column go together. It is counted here so
        // that ResetGrid knows how many to disown.
        resolving_ = true;
        ++pendingRescans_;
        Invoke("Check_Grid", 1.0f);
    }
}

void GridManager::RescanDue() {
    if (pendingRescans_ > 0) --pendingRescans_;
    // Rescans share the same delay, so those queued before a reset come due first and use up the
    // stale count before any that belong to the new board.
    if (staleRescans_ > 0) {
        --staleRescans_;
        return;
    }
    Check_Grid();
}

void GridManager::Check_Grid() {
    resolving_ = false;
    Update_Sum_Values();
    // The board is where the move's last step left it, unless something else changed it meanwhile: then, and
    // for a board nobody worked out (a resumed file), the rescan's rule takes it from here.
    const model::Board now = BoardModel();
    // Compares with the board expected after the last played step: once the first clear has run
    // nextStep_ is 1 and steps[0].after is used. The test for > 0 also keeps the index from going
    // below zero.
    const bool onCourse = move_ && nextStep_ > 0 && move_->steps[nextStep_ - 1].after == now;
    if (!onCourse) {
        // The new outcome starts from the board as it is now and carries the current multiplier
        // on, so its playback begins again at step 0.
        move_ = model::Settle(GameModel());
        nextStep_ = 0;
        counted_ = false;
        CountMove(*move_);
    }
    PlayStep();
}

void GridManager::Update_Sum_Values() { ShowSums(BoardModel()); }

// Takes the board as an argument so that a caller holding a reading can show it without scanning
// the cells again.
void GridManager::ShowSums(const model::Board& board) {
    SumManager* sums = SumManager::_instance;
    if (!sums) return;
    for (int r = 0; r < _gridLength; ++r) ShowSum(sums->HorizontalList_Right, r, model::RowSum(board, r));
    for (int c = 0; c < _gridLength; ++c) ShowSum(sums->VerticleList_Up, c, model::ColumnSum(board, c));
}

// ---- end of a move ----

void GridManager::Check_for_GameOver() {
    // Input comes back before the verdict, because GameOver switches it off again; in the other
    // order a decided game would accept moves.
    if (InputManager::instance) InputManager::instance->canTakeInput = true;
    // Stays true when the tray is empty or there is no TileManager, which ends the game, so the
    // tray must be refilled before this runs.
    bool noneFits = true;
    if (TileManager::_instance) {
        for (const model::TrayShape& shape : TileManager::_instance->TrayModel()) {
            if (!noneFits) break;
            noneFits = !CanPlace_ShapeType(static_cast<int>(shape.kind));
        }
    }
    const model::Board board = BoardModel();
    ShowSums(board);
    // Rows and columns together make 2 * _gridLength lines, so a length of 6 ends the game this
    // way only at 12.
    if (noneFits || model::OverfullLines(board) == 2 * _gridLength) {
        // StartGame resumes whenever a save file exists, so a decided game must not leave one
        // behind.
        SaveManager::DeleteFile(model::kSaveFolder, SaveManager::GameFile());
        if (GameManager::_instance) GameManager::_instance->GameOver();
    } else {
        SaveManager::SaveFile();
    }
}

bool GridManager::CanPlace_Shape_1_1() { return model::FitsAnywhere(BoardModel(), ShapeType::Shape_1_1); }
bool GridManager::CanPlace_Shape_2_1() { return model::FitsAnywhere(BoardModel(), ShapeType::Shape_2_1); }
bool GridManager::CanPlace_Shape_2_2() { return model::FitsAnywhere(BoardModel(), ShapeType::Shape_2_2); }
bool GridManager::CanPlace_Shape_3_1() { return model::FitsAnywhere(BoardModel(), ShapeType::Shape_3_1); }
bool GridManager::CanPlace_Shape_3_2() { return model::FitsAnywhere(BoardModel(), ShapeType::Shape_3_2); }
bool GridManager::CanPlace_Shape_3_3() { return model::FitsAnywhere(BoardModel(), ShapeType::Shape_3_3); }
bool GridManager::CanPlace_Shape_3_4() { return model::FitsAnywhere(BoardModel(), ShapeType::Shape_3_4); }
bool GridManager::CanPlace_Shape_3_5() { return model::FitsAnywhere(BoardModel(), ShapeType::Shape_3_5); }
bool GridManager::CanPlace_Shape_3_6() { return model::FitsAnywhere(BoardModel(), ShapeType::Shape_3_6); }
bool GridManager::CanPlace_Shape_4_1() { return model::FitsAnywhere(BoardModel(), ShapeType::Shape_4_1); }

bool GridManager::CanPlace_ShapeType(int shapeType) {
    using Scan = bool (GridManager::*)();
    // Indexed by the kind's value, in the order of ShapeType.
    static constexpr std::array<Scan, kShapeTypeCount> scans = {
        &GridManager::CanPlace_Shape_1_1, &GridManager::CanPlace_Shape_2_1, &GridManager::CanPlace_Shape_2_2,
        &GridManager::CanPlace_Shape_3_1, &GridManager::CanPlace_Shape_3_2, &GridManager::CanPlace_Shape_3_3,
        &GridManager::CanPlace_Shape_3_4, &GridManager::CanPlace_Shape_3_5, &GridManager::CanPlace_Shape_3_6,
        &GridManager::CanPlace_Shape_4_1,
    };
    // The kind is used as an array index below, so an unknown value has to stop here; it counts as
    // not fitting.
    if (!IsValidShapeType(shapeType)) return false;
    return (this->*scans[static_cast<size_t>(shapeType)])();
}

const InvokeMap* GridManager::invokables() const {
    // The name leads to RescanDue, not to the method it spells, so a delayed call passes the stale
    // count first. Calling Check_Grid directly skips that count.
    static const InvokeMap m = MakeInvokeMap<GridManager>({{"Check_Grid", &GridManager::RescanDue}});
    return &m;
}

}  // namespace zumlo
