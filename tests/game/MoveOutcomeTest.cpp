// What becomes of a drop when the game is decided by it, when the player pauses while it plays out, and
// when the game is left right after it.
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>

#include "pieces/InputManager.h"
#include "platform/services/Analytics.h"
#include "presentation/MainMenu_Handler.h"
#include "presentation/Pause_Handler.h"
#include "services/Custom_IDN.h"
#include "support/GameSupport.h"
#include "support/SceneFixture.h"

namespace zumlo::gametest {
namespace {

class MoveOutcome : public SceneFixture {
protected:
    int LevelEnds() const { return Custom_IDN::Instance() ? Custom_IDN::Instance()->levelClearCount : 0; }
    bool PauseShown() const { return Pause_Handler::_instance->gameObject()->activeInHierarchy(); }
    bool MenuShown() const { return MainMenu_Handler::_instance->gameObject()->activeInHierarchy(); }
    int TilesOnBoard() const {
        int n = 0;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 6; ++col) n += Occupied(row, col) ? 1 : 0;
        return n;
    }
    // Every cell but (0, 0) and (5, 5) holds a tile, 1 on row 0 and 3 elsewhere: a 6 dropped on (0, 0)
    // brings row 0 to 11, and then every line is above ten although the last single tile still fits.
    void DecidedByTheNextDrop() {
        auto board = AllBut({{0, 0}, {5, 5}}, 3);
        for (int col = 1; col < 6; ++col) board[5][col] = 1;
        Position(board, {{0, {6}}, {0, {1}}}, 300);
        ASSERT_TRUE(SaveExists());
        ASSERT_TRUE(r().Drag(0, 0, 0, false));
        r().Step();
        ASSERT_FALSE(SaveExists()) << "the drop ended the game";
        ASSERT_EQ(game().score, 301);
    }
};

TEST_F(MoveOutcome, ADecidedGameTakesNoMoreShapes) {
    Boot();
    Play();
    const int endsBefore = LevelEnds();
    DecidedByTheNextDrop();
    EXPECT_FALSE(r().InputAllowed());
    // The last shape still fits on (5, 5), but the game is over.
    ASSERT_NE(r().TrayShape(1), nullptr);
    r().Drag(1, 5, 5, false);
    r().Step();
    EXPECT_FALSE(Occupied(5, 5));
    EXPECT_EQ(game().score, 301);
    EXPECT_EQ(PrefKeys::GetBestScore(), 301);
    ASSERT_TRUE(FromTheCardToTheMenu(10));
    r().Wait(1.0f);
    EXPECT_EQ(LevelEnds(), endsBefore + 1) << "one game, one end";
    EXPECT_EQ(MainMenu_Handler::_instance->_scoreLable->text, "301");
    EXPECT_FALSE(PauseShown());
}

TEST_F(MoveOutcome, PauseIsNotTakenOnceTheGameIsDecided) {
    Boot();
    Play();
    DecidedByTheNextDrop();
    ASSERT_TRUE(r().Tap("Pause"));
    r().Step();
    EXPECT_FALSE(PauseShown());
    ASSERT_TRUE(r().WaitUntil([&] { return CardShown(); }, 10));
    r().Wait(1.0f);
    EXPECT_FALSE(PauseShown()) << "no pause screen over the result card";
    ASSERT_TRUE(FromTheCardToTheMenu());
    EXPECT_FALSE(PauseShown()) << "nor over the menu";
}

// The last clear of a move leaves only a vertical pair in the tray, which no longer fits: the shape the
// player picked up while the clear played out goes back to its slot when the game is decided.
TEST_F(MoveOutcome, AShapeCarriedWhenTheGameIsDecidedGoesBack) {
    Boot();
    Play();
    auto board = AllBut({}, 3);
    board[5] = {4, 5, 0, 0, 0, 0};
    Position(board, {{0, {1}}, {2, {1, 1}}}, 40);
    ASSERT_TRUE(SaveExists());
    ASSERT_TRUE(r().Drag(0, 0, 2, false));
    r().Wait(0.3f);
    GameObject* pair = r().TrayShape(1);
    ASSERT_NE(pair, nullptr);
    const Vec3 at = r().UIPosition(pair);
    r().Press(at.x, at.y);
    r().Move(at.x, at.y + 150);
    ASSERT_TRUE(InputManager::instance->_SelectedObj) << "carrying works while a move plays out";
    for (int i = 0; i < 60 && SaveExists(); ++i) r().Move(at.x, at.y + 150);
    r().Step();
    ASSERT_FALSE(SaveExists()) << "the pair fits nowhere once row 0 is gone";
    EXPECT_FALSE(InputManager::instance->_SelectedObj);
    EXPECT_NEAR(pair->transform.localPosition.x, pair->GetComponent<ShapeElement>()->initialPos.x, 0.01f);
    EXPECT_NEAR(pair->transform.localPosition.y, pair->GetComponent<ShapeElement>()->initialPos.y, 0.01f);
    r().Release(at.x, at.y + 150);
    EXPECT_EQ(game().score, 51);
}

// A start over a saved position with no move left decides the game at once; input stays off.
TEST_F(MoveOutcome, AResumedGameDecidedByItsLoadTakesNoShape) {
    Boot();
    // Every line above ten; the free corner would take the single tile.
    SavedGame saved{20, {}, {{0, {1}}}};
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col)
            if (!(row == 5 && col == 5)) saved.Grid.push_back({row, col, 3});
    SaveManager::CreateFile("GamePlay", "Board.txt", saved.ToJson());
    ASSERT_TRUE(r().Tap("Play"));
    r().Step();
    EXPECT_FALSE(SaveExists());
    EXPECT_FALSE(r().InputAllowed());
    r().Wait(0.6f);
    r().Drag(0, 5, 5, false);
    r().Step();
    EXPECT_FALSE(Occupied(5, 5));
    EXPECT_EQ(game().score, 20);
}

// Pause, then home, while the row the drop completed is still clearing: the points of the move are kept,
// on screen, in the file and in the resumed game.
TEST_F(MoveOutcome, PauseAndHomeDuringAMoveKeepItsPoints) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> board;
        int row, col;
        int settled;
    };
    const std::vector<Case> cases = {
        {"one clear", Tiles({{0, 0, 4}, {0, 1, 5}}), 0, 2, 11},
        // Row 0 clears, and with it the 4 that held column 0 above 10; the rescan then clears column 0.
        {"a cascade", Tiles({{0, 0, 4}, {0, 1, 5}, {1, 0, 5}, {2, 0, 5}}), 0, 2, 31},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Boot();
        Play();
        Position(k.board, {{0, {1}}, {0, {2}}, {0, {3}}}, 0);
        ASSERT_TRUE(r().Drag(0, k.row, k.col, false));
        r().Wait(0.2f);
        ASSERT_TRUE(r().Tap("Pause"));
        r().Step();
        EXPECT_FALSE(PauseShown()) << "held while the move plays out";
        ASSERT_TRUE(r().WaitUntil([&] { return PauseShown(); }, 5)) << "and shown once it has settled";
        r().Wait(0.6f);
        ASSERT_TRUE(r().Tap("Home"));
        r().Wait(3.0f);
        ASSERT_TRUE(MenuShown());
        EXPECT_EQ(MainMenu_Handler::_instance->_scoreLable->text, std::to_string(k.settled));
        EXPECT_EQ(SaveManager::ReadSavedScore().value_or(-1), k.settled);
        ASSERT_TRUE(r().Tap("Play"));
        r().Wait(0.5f);
        EXPECT_EQ(game().score, k.settled);
        runner.reset();
    }
}

// Pause pressed while a clear plays out, and a shape carried meanwhile: when the held pause opens the shape goes
// home, the release under the pause places nothing, and Home at any moment keeps every point of the move, on
// the menu, in the file and in the resumed game, in one game with one start.
TEST_F(MoveOutcome, AShapeCarriedIntoAHeldPauseGoesHomeAndHomeKeepsTheMove) {
    auto starts = [] {
        int n = 0;
        std::ifstream in(AnalyticsLog::ProgressionFile());
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("kind", "") == "progression" && j.value("status", "") == "start") ++n;
        }
        return n;
    };
    for (const float homeAfter : {0.0f, 0.3f, 0.6f, 1.0f, 1.5f}) {
        SCOPED_TRACE(homeAfter);
        runner.reset();
        Boot();
        SaveManager::CreateFile(
            "GamePlay", "Board.txt",
            SavedGame{100, {{0, 0, 3}, {0, 1, 3}, {2, 0, 4}, {2, 1, 5}}, {{0, {4}}, {0, {1}}, {0, {2}}}}.ToJson());
        const int startsBefore = starts();
        Play();
        ASSERT_TRUE(r().Drag(0, 0, 2, false));  // row 0: 3 + 3 + 4
        r().Wait(0.05f);
        ASSERT_TRUE(r().Tap("Pause"));
        GameObject* single = r().TrayShape(1);
        ASSERT_NE(single, nullptr);
        const Vec3 from = r().UIPosition(single);
        const Vec3 over = r().CellUIPosition(2, 2);
        r().Press(from.x, from.y);
        for (int i = 1; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10;
            r().Move(from.x + (over.x - from.x) * t, from.y + (over.y - 150 - from.y) * t);
        }
        ASSERT_TRUE(InputManager::instance->_SelectedObj) << "carried while the clear plays out";
        ASSERT_TRUE(r().WaitUntil([&] { return PauseShown(); }, 3));
        r().Step();
        EXPECT_FALSE(InputManager::instance->_SelectedObj) << "the held pause sends the shape home";
        r().Wait(1.2f);
        r().Release(over.x, over.y - 150);
        r().Step();
        EXPECT_FALSE(Occupied(2, 2)) << "nothing is placed under the pause";
        r().Wait(homeAfter);
        ASSERT_TRUE(r().Tap("Home"));
        r().Wait(3.0f);
        ASSERT_TRUE(MenuShown());
        EXPECT_FALSE(PauseShown());
        EXPECT_EQ(MainMenu_Handler::_instance->_scoreLable->text, "111");
        EXPECT_EQ(SaveManager::ReadSavedScore().value_or(-1), 111);
        ASSERT_TRUE(r().Tap("Play"));
        r().Wait(0.5f);
        EXPECT_EQ(game().score, 111);
        EXPECT_EQ(r().DumpState()["tray"].size(), 2u);
        EXPECT_EQ(starts() - startsBefore, 1) << "one game, one start";
    }
}

// Whatever screen comes up over the game while a shape is carried, the shape goes home and a release under
// the screen places nothing.
TEST_F(MoveOutcome, NoShapeIsDroppedUnderAScreen) {
    for (const char* screen : {"PauseScreen", "SettingsScreen", "StatisticsPanel", "ConfirmBox", "AdFullScreen"}) {
        SCOPED_TRACE(screen);
        runner.reset();
        Boot();
        Play();
        Position(Tiles({}), {{0, {1}}, {0, {2}}, {0, {3}}}, 0);
        r().Wait(0.5f);
        ASSERT_TRUE(r().CarryTo(0, 3, 3).has_value());
        r().Wait(0.3f);
        const auto finger = r().DumpState()["preview"]["cells"];
        ASSERT_EQ(finger.size(), 1u) << "the drop would land";
        GameObject* cover = r().scene().Find(screen);
        ASSERT_EQ(cover, nullptr) << "not shown yet";
        for (auto& o : r().scene().objects())
            if (o->name == screen && !o->isTemplate()) cover = o.get();
        ASSERT_NE(cover, nullptr);
        cover->SetActive(true);
        r().Step(2);
        EXPECT_FALSE(InputManager::instance->_SelectedObj);
        r().Release(r().pointerX(), r().pointerY());
        r().Step();
        cover->SetActive(false);
        r().Wait(0.5f);
        EXPECT_FALSE(Occupied(3, 3));
        EXPECT_EQ(game().score, 0);
        EXPECT_EQ(r().DumpState()["tray"].size(), 3u);
    }
}

// The last shape of a tray deals a new one before its tiles land; the file must never hold the new tray
// without that shape's tiles and points, and a game left at once resumes with them.
TEST_F(MoveOutcome, LeavingRightAfterTheLastShapeOfATrayKeepsIt) {
    RunnerOptions o = support::Shortcuts();
    o.dataDir = KeptDataDir();
    Boot(o);
    Play();
    Position(Tiles({{0, 0, 4}, {0, 1, 5}}), {{0, {1}}}, 100);
    ASSERT_TRUE(r().Drag(0, 0, 2, false));
    r().Step();
    auto saved = SaveManager::ReadSavedGame(6);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Score, 111) << "the drop's tile point and the row it completes";
    EXPECT_TRUE(saved->Grid.empty()) << "the row as it will be once cleared";
    EXPECT_EQ(saved->ShapeArray.size(), 3u) << "the new tray";

    // Closed before the row has cleared: the resumed game is the settled one.
    runner.reset();
    o.dataDir = KeptDataDir();
    Boot(o);
    Play();
    r().Wait(2.0f);
    EXPECT_EQ(game().score, 111);
    EXPECT_EQ(TilesOnBoard(), 0);
    EXPECT_EQ(SaveManager::ReadSavedScore().value_or(-1), 111);
    EXPECT_TRUE(r().InputAllowed());
}

// Row 0 through the corner's first tile and column 1 through its last both reach 10 at the drop; the drop clears
// row 0 alone, which leaves column 1 at 8. A game closed at any moment of that clear resumes the same game.
TEST_F(MoveOutcome, AGameClosedDuringAClearResumesTheGameItWouldHaveBeen) {
    const std::vector<std::array<int, 3>> settled = {{1, 0, 1}, {1, 1, 4}, {2, 1, 2}, {3, 1, 2}};
    auto expectSettled = [&] {
        EXPECT_EQ(game().score, 13);
        EXPECT_EQ(TilesOnBoard(), 4);
        for (auto [row, col, value] : settled) {
            EXPECT_TRUE(Occupied(row, col)) << row << "," << col;
            EXPECT_EQ(Cell(row, col)->TileValue(), value) << row << "," << col;
        }
    };
    const SavedGame before{0, {{0, 1, 2}, {0, 2, 2}, {2, 1, 2}, {3, 1, 2}}, {{5, {6, 1, 4}}, {0, {1}}, {0, {1}}}};
    // -1: played through without closing.
    for (const float closeAfter :
         {-1.0f, 0.0f, 0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.9f, 1.0f, 1.05f, 1.5f, 2.0f, 3.0f}) {
        SCOPED_TRACE(closeAfter);
        RunnerOptions o = support::Shortcuts();
        o.dataDir = KeptDataDir();
        Boot(o);
        SaveManager::CreateFile("GamePlay", "Board.txt", before.ToJson());
        Play();
        ASSERT_EQ(TilesOnBoard(), 4);
        ASSERT_TRUE(r().Drag(0, 0, 0, closeAfter < 0));
        if (closeAfter >= 0) {
            r().Wait(closeAfter);
            runner.reset();
            o.dataDir = KeptDataDir();
            Boot(o);
            Play();
            ASSERT_TRUE(r().WaitUntil([&] { return r().InputAllowed(); }, 5));
        }
        r().Wait(1.5f);
        expectSettled();
        EXPECT_EQ(SaveManager::ReadSavedScore().value_or(-1), 13);
        runner.reset();
    }
}

// A file an earlier build wrote during that clear holds the corner's tiles with row 0 and column 1 both at ten:
// it settles by the rescan's rule, through (0, 1), and counts its clears from 1 whatever the last move reached.
TEST_F(MoveOutcome, AnUnsettledFileSettlesByTheRescansRuleFromMultiplierOne) {
    const SavedGame unsettled{
        3, {{0, 0, 6}, {0, 1, 2}, {0, 2, 2}, {1, 0, 1}, {1, 1, 4}, {2, 1, 2}, {3, 1, 2}}, {{0, {1}}, {0, {1}}}};
    Boot();
    SaveManager::CreateFile("GamePlay", "Board.txt", unsettled.ToJson());
    grid()._multiplier = 2;
    Play();
    r().Wait(1.5f);
    EXPECT_EQ(game().score, 23) << "row 0 and column 1 at multiplier 1";
    EXPECT_EQ(TilesOnBoard(), 1);
    EXPECT_EQ(Cell(1, 0)->TileValue(), 1);
    EXPECT_EQ(SaveManager::ReadSavedScore().value_or(-1), 23);
}

}  // namespace
}  // namespace zumlo::gametest
