// The game-aware half of the runner: the tray and the board as a player sees them, carrying shapes, and the
// state dump.
#include <sys/resource.h>

#include <cmath>

#include "app/GameRunner.h"
#include "app/Widgets.h"
#include "game/ClearPopups.h"
#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "game/SumElement.h"
#include "game/SumManager.h"
#include "model/Board.h"
#include "pieces/DropPreview.h"
#include "pieces/InputManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileElement.h"
#include "pieces/TileManager.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/physics/BoxCollider.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "presentation/DailyGame.h"
#include "presentation/GameOver_Handler.h"
#include "presentation/GameStats.h"
#include "presentation/MainMenu_Handler.h"

namespace zumlo {

namespace {

// An empty reference and an object about to be destroyed both count as no shape, so a used-up tray
// entry is skipped everywhere below.
ShapeElement* ShapeOf(const Ref<GameObject>& obj) {
    return obj && !obj->destroyPending() ? obj->GetComponent<ShapeElement>() : nullptr;
}

// User plus system time of the whole process, all threads included. With 1 s and 600000 us of user
// time and 500000 us of system time, the result is 2.1.
double ProcessCpuSeconds() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// CPU seconds the state dumps themselves have used so far (the first one opens the fonts it measures the
// labels with, several milliseconds): left out of the dumped CPU time, so that the difference between two dumps
// is what the game used in between, not what looking at it cost.
double cpuInDumps = 0;

// Measures by scope: the start is read when the object is made, and the destructor adds the
// difference to the running total on leaving the function.
struct DumpCpu {
    double start = ProcessCpuSeconds();
    ~DumpCpu() { cpuInDumps += ProcessCpuSeconds() - start; }
};

// The slots' centres in UI units: 0, 1 and 2 give -140, 0 and 140.
float SlotX(int slot) { return 140.0f * static_cast<float>(slot) - 140.0f; }

bool Shown(const GameObject* obj) { return obj && !obj->destroyPending() && obj->activeInHierarchy(); }

}  // namespace

// A shape is matched by its initial position, not by its place in the list, so it is still found
// while it slides or hangs on the finger, and a missing shape does not shift the others. Slots lie
// 140 units apart, so the tolerance of 1 cannot confuse two of them.
GameObject* GameRunner::TrayShape(int slot) const {
    if (!TileManager::_instance || slot < 0 || slot > 2) return nullptr;
    for (auto& ref : TileManager::_instance->numberTileList)
        if (ShapeElement* s = ShapeOf(ref); s && std::fabs(s->initialPos.x - SlotX(slot)) < 1.0f) return ref.get();
    return nullptr;
}

// A cell outside the grid gives the zero vector, which is also the screen centre. Callers that
// need a real position must therefore pass a cell the board has.
Vec3 GameRunner::CellUIPosition(int row, int col) const {
    const auto& grid = GridManager::GridArray;
    if (row >= 0 && col >= 0 && row < static_cast<int>(grid.size()) && col < static_cast<int>(grid[row].size()) &&
        grid[row][col])
        return ctx_->uiRoot->transform.InverseTransformPoint(grid[row][col]->transform().position());
    return {};
}

bool GameRunner::InputAllowed() const { return InputManager::instance && InputManager::instance->canTakeInput; }

std::optional<Vec3> GameRunner::CarryTo(int slot, int row, int col, Steering steering) {
    if (steering.asAPlayer) {
        // Let a dealt shape finish sliding into its slot first.
        WaitUntil(
            [&] {
                // Only x is compared, to within half a unit. The result of the wait is ignored:
                // after a second the shape is taken from wherever it is, and an empty slot uses up
                // that second before the check below reports it.
                GameObject* s = TrayShape(slot);
                return s && std::fabs(s->transform.localPosition.x - SlotX(slot)) < 0.5f;
            },
            1.0f);
    }
    GameObject* shapeObj = TrayShape(slot);
    if (!shapeObj) return std::nullopt;
    ShapeElement* element = shapeObj->GetComponent<ShapeElement>();
    // The first tile stands for the whole shape when steering, so a shape without one cannot be
    // carried. Both empty returns come before the press, so no finger is left down.
    if (!element || element->_childs.empty() || !element->_childs[0]) return std::nullopt;
    const Ref<TileElement> first = element->_childs[0];
    Vec3 finger = UIPosition(shapeObj);
    Press(finger.x, finger.y);
    if (steering.asAPlayer) {
        // A person lifts the shape off the tray first; a finger that never leaves the press point puts it back.
        for (int frame = 1; frame <= 6; ++frame) Move(finger.x, finger.y + 10.0f * static_cast<float>(frame));
        // The six moves above did not change `finger`, so it has to catch up. Pressed at y -300,
        // the moves run from -290 to -240, and steering must go on from -240 or the first step
        // would jump back down.
        finger.y += 60.0f;
    }
    return SteerTo(first, CellUIPosition(row, col), finger, steering);
}

// A feedback loop, one frame per pass: measure how far the tile is from the target, then move the
// finger by 35% of that. If the tile follows at once, an error of 100 becomes 65, then 42.25, and
// is first measured below the default tolerance of 2 on pass 11; four steady passes end the loop
// after pass 14. It also ends when the tile is gone or `maxFrames` is reached, so returning does
// not prove arrival.
Vec3 GameRunner::SteerTo(const Ref<TileElement>& tile, Vec3 target, Vec3 finger, Steering steering) {
    int steady = 0;
    for (int frame = 0; frame < steering.maxFrames && tile && steady < steering.steadyFrames; ++frame) {
        const Vec3 at = ctx_->uiRoot->transform.InverseTransformPoint(tile->transform().position());
        const Vec3 error = target - at;
        // One frame outside the tolerance sets the count back to 0, so a tile that merely swings
        // past the target does not count as settled.
        steady = std::sqrt(error.x * error.x + error.y * error.y) < steering.tolerance ? steady + 1 : 0;
        // Only part of the error is added, because a smoothed tile lags behind the finger and
        // adding the full error every frame would overshoot.
        finger.x += error.x * 0.35f;
        finger.y += error.y * 0.35f;
        Move(finger.x, finger.y);
    }
    return finger;
}

// True means that the shape was picked up and let go, not that the board accepted it. Callers who
// need to know that must look at the board or the tray.
bool GameRunner::Drag(int slot, int row, int col, bool waitForInput) {
    const std::optional<Vec3> finger = CarryTo(slot, row, col);
    if (!finger) return false;
    // Letting go exactly where the last move ended keeps the release from shifting the shape off
    // its cell.
    Release(finger->x, finger->y);
    if (waitForInput) {
        // One more frame passes before input is looked at, which gives the drop time to switch it
        // off; input still on from before would end the wait at once.
        Step();
        // A move that ends the game leaves input off; the continue offer's countdown is already running then.
        WaitUntil([&] { return InputAllowed() || (GameManager::_instance && GameManager::_instance->isGameOver); },
                  5.0f);
    }
    return true;
}

nlohmann::json GameRunner::DumpState() const {
    using nlohmann::json;
    // This has to stay the first statement and a named object: its start is the CPU reading used
    // below, and its destructor charges the entire dump to the total.
    const DumpCpu dumping;
    json state;
    state["time"] = Time::timeAsDouble;
    state["frame"] = Time::frameCount;
    // For the benchmarks: frames a window actually drew, the front end's clock and the process's CPU time
    // without that of the dumps.
    const auto* window = dynamic_cast<const SdlBackend*>(backend_.get());
    // With 2.0 s used by the process when this dump starts and 0.3 s spent in earlier dumps,
    // cpuSeconds is 1.7. Frames come from the window when there is one, else from the engine's own
    // count.
    state["run"] = {{"framesShown", window ? window->framesPresented() : engine_->framesDrawn()},
                    {"seconds", engine_->runTime()},
                    {"cpuSeconds", dumping.start - cpuInDumps}};
    state["score"] = GameManager::_instance ? GameManager::_instance->score : 0;
    state["bestScore"] = PrefKeys::GetBestScore();
    state["canTakeInput"] = InputAllowed();
    // The key exists only while a shape is carried with a preview, so readers must test for it.
    // The same goes for gameOverCard further down.
    if (DropPreview* preview = DropPreview::_instance; preview && preview->carrying) {
        json cells = json::array();
        for (auto& [r, c] : preview->cells) cells.push_back({r, c});
        state["preview"] = {{"cells", cells}, {"lines", {{"rows", preview->rows}, {"cols", preview->cols}}}};
    }

    const GameStats::Totals stats = GameStats::Read();
    state["stats"] = {{"gamesPlayed", stats.gamesPlayed},     {"bestScore", stats.bestScore},
                      {"averageLast20", stats.averageRecent}, {"linesCleared", stats.linesCleared},
                      {"longestChain", stats.longestChain},   {"tilesPlaced", stats.tilesPlaced},
                      {"dailyStreak", stats.dailyStreak},     {"longestStreak", stats.longestStreak}};
    const GameStats::GameCounters game = GameStats::ReadGame();
    state["stats"]["game"] = {
        {"linesCleared", game.linesCleared}, {"tilesPlaced", game.tilesPlaced}, {"longestChain", game.longestChain}};
    state["popups"] = ClearPopups::_instance ? ClearPopups::_instance->Shown() : std::vector<std::string>{};

    json board = json::array();  // occupied cells
    json cells = json::array();  // every cell as built, with its place in layout units
    for (size_t r = 0; r < GridManager::GridArray.size(); ++r)
        for (size_t col = 0; col < GridManager::GridArray[r].size(); ++col) {
            GridElement* cell = GridManager::GridArray[r][col];
            if (!cell) continue;
            const Vec3 at = ctx_->uiRoot->transform.InverseTransformPoint(cell->transform().position());
            // Entries here carry the cell's own row and column numbers, while those in `board` use
            // the array indices. Positions are rounded to whole units, so 71.6 is written as 72.
            cells.push_back(
                {{"row", cell->row_no}, {"col", cell->col_no}, {"x", std::lround(at.x)}, {"y", std::lround(at.y)}});
            // A value of 0 marks an empty cell, which appears in `cells` but not in `board`.
            if (cell->TileValue() != 0)
                board.push_back(
                    {{"row", static_cast<int>(r)}, {"col", static_cast<int>(col)}, {"number", cell->TileValue()}});
        }
    state["board"] = board;
    state["cells"] = cells;

    json tray = json::array();
    if (TileManager::_instance)
        for (auto& ref : TileManager::_instance->numberTileList)
            if (ShapeElement* s = ShapeOf(ref)) {
                // SlotX turned round: an initial x of 140 gives (140 + 140) / 140 = 2, and
                // rounding absorbs small offsets. Entries follow the list's order, so readers
                // should go by the slot.
                int slot = static_cast<int>(std::lround((s->initialPos.x + 140.0f) / 140.0f));
                tray.push_back({{"shape", static_cast<int>(s->_shapeType)}, {"numbers", s->_numbers}, {"slot", slot}});
            }
    state["tray"] = tray;

    json columns = json::array(), rows = json::array();
    if (SumManager::_instance) {
        // A missing element becomes 0 instead of being left out, so that an index in the list
        // still names the same column or row.
        for (SumElement* e : SumManager::_instance->VerticleList_Up) columns.push_back(e ? e->_numberValue : 0);
        for (SumElement* e : SumManager::_instance->HorizontalList_Right) rows.push_back(e ? e->_numberValue : 0);
    }
    state["sums"] = {{"rows", rows}, {"cols", columns}};

    json screens = json::array();
    // Only direct children of the two layers are listed, those of `screens` before those of
    // `overlay`.
    for (GameObject* layer : {ctx_->screens, ctx_->overlay})
        if (layer)
            for (Transform* ch : layer->transform.children())
                if (Shown(ch->gameObject())) screens.push_back(ch->gameObject()->name);
    state["screens"] = screens;
    // The result card of a finished game, with what it says.
    if (GameOver_Handler* card = GameOver_Handler::_instance; card && card->shown()) {
        auto text = [](const Label* l) { return l ? l->text : std::string(); };
        state["gameOverCard"] = {{"result", text(card->_resultLable)},  {"score", text(card->_scoreLable)},
                                 {"best", text(card->_bestScoreLable)}, {"newBest", text(card->_newBestScoreLable)},
                                 {"lines", text(card->_linesLable)},    {"chain", text(card->_chainLable)},
                                 {"tiles", text(card->_tilesLable)}};
    }
    // A full-screen view (an ad) in front of the game: the game stands still behind it.
    state["fullScreenView"] = Application::takeoverActive();

    json buttons = json::array();
    // Covered buttons are listed as well, since nothing here asks ButtonOnTop. A name in this list
    // may therefore belong to a button that a tap would not reach.
    for (auto& o : engine_->scene().objects())
        if (!o->isTemplate() && Shown(o.get()) && o->GetComponent<Button>()) buttons.push_back(o->name);
    state["buttons"] = buttons;
    state["widgets"] = DumpWidgets(engine_->scene());

    const std::string save = dataDir_ + "/" + model::kSaveFolder + "/" + model::kSaveFile;
    state["saveFile"] = Files::Exists(save);

    // The daily game: today as the game takes it, the daily in play or in progress, today's finished score.
    const model::Day today = DailyGame::Today();
    const GameStats::Daily daily = GameStats::ReadDaily();
    // No score is dumped as null, which keeps an unfinished daily apart from one finished with 0
    // points.
    const std::optional<int> todayScore = GameStats::DailyScore(today);
    json lastDays = json::array();
    for (bool played : GameStats::LastDays(today)) lastDays.push_back(played);
    // After a daily ends, `playing` turns false while `day` stays set for as long as the daily is
    // active. The current streak is worked out for today; the longest is the stored value.
    state["daily"] = {{"today", model::FormatDate(today)},
                      {"playing", DailyGame::active() && GameManager::_instance && !GameManager::_instance->isGameOver},
                      {"day", DailyGame::active() ? json(model::FormatDate(DailyGame::day())) : json(nullptr)},
                      {"draws", DailyGame::draws()},
                      {"inProgress", DailyGame::InProgress()},
                      {"finishedToday", GameStats::DailyDone(today)},
                      {"score", todayScore ? json(*todayScore) : json(nullptr)},
                      {"best", daily.best},
                      {"streak", model::StreakOn(daily.streak, today)},
                      {"longestStreak", daily.streak.longest},
                      {"lastSevenDays", lastDays}};
    if (MainMenu_Handler* menu = MainMenu_Handler::_instance) {
        auto text = [](const Label* l) { return l ? l->text : std::string(); };
        // This has to follow the assignment above, which replaces the entire `daily` object.
        // Without a menu the key is absent.
        state["daily"]["entry"] = {text(menu->_dailyLable), text(menu->_dailyNoteLable)};
    }
    return state;
}

}  // namespace zumlo
