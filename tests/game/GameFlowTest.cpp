// Whole games through the real scene: starting, placing, clearing, ending, continuing.
#include "game/GameOver_Confirm_Handler.h"
#include "pieces/InputManager.h"
#include "pieces/Tutorial_Manager.h"
#include "platform/core/Time.h"
#include "platform/storage/PrefKeys.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/MainMenu_Handler.h"
#include "presentation/Pause_Handler.h"
#include "presentation/ShakeEffect.h"
#include "services/CustomHaptic.h"
#include "services/Custom_IDN.h"
#include "support/GameSupport.h"
#include "support/SceneFixture.h"

namespace zumlo::gametest {
namespace {

// Each test boots the real scene, sets up a board and tray, acts, then reads the result back from
// the live singletons. The helpers keep no state of their own, so each call reflects the scene at
// that moment.
class GameFlow : public SceneFixture {
protected:
    // Matches by clip name over the sounds the backend has recorded so far, so the count only
    // grows within a run. A null clip yields 0.
    int SoundsNamed(const AudioClipPtr& clip) const {
        int n = 0;
        for (auto& s : runner->backend().playedSounds()) n += (clip && s.clip == clip->name) ? 1 : 0;
        return n;
    }
    // Skips empty slots and tiles whose destruction is pending, so a shape that is about to be
    // removed no longer counts although its object still exists.
    int TrayCount() const {
        int n = 0;
        for (auto& s : TileManager::_instance->numberTileList) n += (s && !s->destroyPending()) ? 1 : 0;
        return n;
    }
    // A cell is empty only when it is neither marked occupied nor still linked to a number tile;
    // checking both catches a clear that updated just one of them.
    bool BoardEmpty() const {
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 6; ++col)
                if (Occupied(row, col) || Cell(row, col)->_NumberTile) return false;
        return true;
    }
    // Reads what the indicators hold instead of adding up cells, so a missed refresh shows. Index
    // 0 is the bottom row, while the board literals list the top row first: a last literal line of
    // 3, 3 gives RowSums()[0] == 6.
    std::vector<int> RowSums() const {
        std::vector<int> out;
        for (SumElement* e : SumManager::_instance->HorizontalList_Right) out.push_back(e->_numberValue);
        return out;
    }
    // Index 0 is the leftmost column. With 6, 5 above 1, 0 in the two lowest rows, the first two
    // sums are 7 and 5.
    std::vector<int> ColumnSums() const {
        std::vector<int> out;
        for (SumElement* e : SumManager::_instance->VerticleList_Up) out.push_back(e->_numberValue);
        return out;
    }
    // A board on which nothing but a single tile fits: every cell but (2, 2) holds a 1.
    void EndingPosition(int score) { Position(AllBut({{2, 2}}, 1), {{1, {1, 1}}}, score); }
};

TEST_F(GameFlow, AFreshGameDealsThreeShapesAndHandsInputOver) {
    RunnerOptions o = support::Shortcuts();
    o.prefs["BestScore"] = 42;
    Boot(o);
    EXPECT_FALSE(InputManager::instance->canTakeInput) << "no drop before the first game";
    // A leftover score makes the zero below prove that StartGame resets it.
    game().score = 9;
    game().StartGame();
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(ScoreText(), "0");
    EXPECT_EQ(BestText(), "42");
    EXPECT_EQ(TrayCount(), 3);
    EXPECT_TRUE(InputManager::instance->canTakeInput);
    EXPECT_TRUE(BoardEmpty());
    EXPECT_TRUE(SaveExists()) << "a dealt tray is saved at once";
    // Later games reuse the cells and indicators built at start-up.
    GridElement* corner = Cell(0, 0);
    SumElement* firstSum = SumManager::_instance->VerticleList_Up[0];
    // Two restarts in a row, then a step, would expose cells or indicators that are built again or
    // piled up: the pointers taken above must still match.
    game().StartGame();
    game().StartGame();
    r().Step();
    EXPECT_EQ(Cell(0, 0), corner);
    EXPECT_EQ(SumManager::_instance->VerticleList_Up[0], firstSum);
    // 36 cells plus 12 sum indicators, six for the rows and six for the columns.
    EXPECT_EQ(r().ctx().board->transform.childCount(), 36 + 12);
}

TEST_F(GameFlow, APlacedTileScoresAndCompletesItsRowWhichClearsWithTheRescanASecondLater) {
    Boot();
    Play();
    Position({{0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {3, 3, 0, 0, 0, 0}},
             {{0, {4}}, {0, {1}}, {1, {1, 2}}}, 5);
    EXPECT_EQ(RowSums()[0], 6);
    // The arguments are tray slot, row and column: slot 0 holds the 4, which lands in the bottom
    // row at column 2 and makes 3 + 3 + 4 = 10.
    ASSERT_TRUE(r().Drag(0, 0, 2));
    EXPECT_TRUE(InputManager::instance->canTakeInput);
    // 5 from the start, 1 for the placed tile and 10 for one cleared line. The score is final as
    // soon as the drop returns; the label is read only after the wait.
    EXPECT_EQ(game().score, 5 + 1 + 10);
    r().Wait(0.5f);
    EXPECT_EQ(ScoreText(), "16");
    EXPECT_TRUE(BoardEmpty());
    EXPECT_EQ(RowSums(), std::vector<int>(6, 0));
    EXPECT_EQ(ColumnSums(), std::vector<int>(6, 0));
    // The two shapes left stay as they are; the tray is not refilled after a single placement.
    EXPECT_EQ(TrayCount(), 2);
    EXPECT_EQ(SaveManager::ReadSavedScore().value_or(-1), 16) << "the settled move is saved";
}

// Dragged as a player does, each drop played through to its settled, empty board.
TEST_F(GameFlow, ClearingDropsScoreTheMultiplierPerLine) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> board;  // top row first
        // The value _multiplier holds once the move has settled, which is the number of clearing
        // rounds and not of lines.
        int multiplier;
        int score;
    };
    // In the cascade the 4 completes the bottom row (3 + 3 + 4). That takes a 3 out of column 0,
    // leaving 5 + 5 = 10, and clearing this column takes a 5 out of row 2, leaving 4 + 6 = 10:
    // three rounds, 61 points. In the second case row 0 (5 + 1 + 4) and column 2 (4 + 2 + 4) are
    // complete at the same time, so both score 10 in one round: 21 points.
    const std::vector<Case> cases = {
        {"a cascade scores ten, twenty, thirty",
         {{0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {5, 4, 0, 6, 0, 0},
          {5, 0, 0, 0, 0, 0},
          {3, 3, 0, 0, 0, 0}},
         3,
         1 + 10 + 20 + 30},
        {"a row and a column through one placed tile score twice at one multiplier",
         {{0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 4, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 2, 0, 0, 0},
          {5, 1, 0, 0, 0, 0}},
         1,
         1 + 2 * 10},
    };
    Boot();
    Play();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The score restarts at 0 for each case, so the expected totals stand alone.
        Position(k.board, {{0, {4}}, {0, {1}}, {0, {2}}}, 0);
        ASSERT_TRUE(r().Drag(0, 0, 2));
        EXPECT_EQ(grid()._multiplier, k.multiplier);
        EXPECT_EQ(game().score, k.score);
        EXPECT_TRUE(BoardEmpty());
    }
}

TEST_F(GameFlow, SumsShowTheLinesAfterEveryCheckAndRedAboveTen) {
    Boot();
    Play();
    Position({{0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {6, 5, 0, 0, 0, 0},
              {1, 0, 0, 0, 0, 0}},
             {{0, {1}}, {0, {2}}, {0, {3}}}, 0);
    // Row 1 holds 6 + 5 = 11, the one line above ten here; column 0 adds 6 + 1 = 7.
    EXPECT_EQ(RowSums(), (std::vector<int>{1, 11, 0, 0, 0, 0}));
    EXPECT_EQ(ColumnSums(), (std::vector<int>{7, 5, 0, 0, 0, 0}));
    SumElement* row1 = SumManager::_instance->HorizontalList_Right[1];
    EXPECT_EQ(row1->_numberLable->text, "11");
    EXPECT_FLOAT_EQ(row1->_numberLable->color.r, Color::From(row1->_redColor).r);
    // A placement that clears nothing refreshes them too, through the end-of-move check.
    ASSERT_TRUE(r().Drag(0, 3, 3));
    EXPECT_EQ(RowSums()[3], 1);
    EXPECT_EQ(ColumnSums()[3], 1);
    // No line was completed, so the multiplier stays at zero.
    EXPECT_EQ(grid()._multiplier, 0);
}

// One finished game: its score, the best stored before it, the best expected after it, and whether
// it counts as a new best.
struct BestCase {
    int score, storedBest, expectBest;
    bool newBest;
};

TEST_F(GameFlow, TheEndDeletesTheSaveAndStoresOnlyAStrictlyHigherBest) {
    // The equal pair, 40 against 40, pins the comparison as strict; 1 against 0 covers a player
    // with no best yet.
    for (BestCase k : {BestCase{50, 40, 50, true}, BestCase{40, 40, 40, false}, BestCase{30, 40, 40, false},
                       BestCase{1, 0, 1, true}}) {
        SCOPED_TRACE(std::to_string(k.score) + " against " + std::to_string(k.storedBest));
        RunnerOptions o = support::Shortcuts();
        o.prefs["BestScore"] = k.storedBest;
        Boot(o);
        game().StartGame();
        // Preset to the opposite of the expected result, so the end has to write the flag in both
        // directions.
        MainMenu_Handler::_instance->isBestScore = !k.newBest;
        EXPECT_TRUE(SaveExists());
        EndingPosition(k.score);
        EXPECT_FALSE(SaveExists()) << "deleted before the end runs";
        EXPECT_EQ(PrefKeys::GetBestScore(), k.expectBest);
        EXPECT_EQ(MainMenu_Handler::_instance->isBestScore, k.newBest);
        EXPECT_EQ(BestText(), std::to_string(k.storedBest)) << "the best label waits for the next game";
        // The running scene is torn down here so that the next case boots with its own stored
        // best.
        runner.reset();
    }
}

TEST_F(GameFlow, TheEndIsFeltAQuarterSecondLaterAndReportedWhenNoVideoIsReady) {
    Boot();
    Play();
    r().Wait(0.5f);
    // Baselines are taken before the end, since the game may already have reported or vibrated by
    // then.
    const int clearsBefore = Custom_IDN::Instance() ? Custom_IDN::Instance()->levelClearCount : 0;
    const size_t vibrationsBefore = r().backend().vibrations().size();
    EndingPosition(12);
    ShakeEffect& shake = *ShakeEffect::instance;
    EXPECT_EQ(SoundsNamed(AudioClip_Manager::_instance->gameover_Clip), 0);
    // 0.2 s is still short of the quarter second, and the 0.1 s below takes the total to 0.3 s,
    // just past it.
    r().Wait(0.2f);
    EXPECT_EQ(SoundsNamed(AudioClip_Manager::_instance->gameover_Clip), 0);
    EXPECT_LE(shake.shake, 0.0f);
    r().Wait(0.1f);
    EXPECT_EQ(SoundsNamed(AudioClip_Manager::_instance->gameover_Clip), 1);
    EXPECT_GT(shake.shake, 0.0f);
    EXPECT_GT(r().backend().vibrations().size(), vibrationsBefore) << "a heavy pulse";
    ASSERT_NE(GameOver_Confirm_Handler::_instance, nullptr);
    // Whether a video is ready depends on the service's state, so the timing of the skipped offer
    // is checked only when there is none.
    if (!Custom_IDN::isRewardedVideoAvailable()) {
        // Without a video the offer is skipped and the game ends a second after it opened, on its result card.
        auto cardShown = [&] {
            const nlohmann::json state = r().DumpState();
            for (auto& name : state["screens"])
                if (name == "GameOverScreen") return true;
            return false;
        };
        // This brings the time since the end to 1.2 s, before the card is due at about 1.25 s; the
        // next wait reaches 1.4 s.
        r().Wait(0.9f);
        EXPECT_FALSE(cardShown());
        r().Wait(0.2f);
        EXPECT_TRUE(cardShown());
        ASSERT_NE(Custom_IDN::Instance(), nullptr);
        EXPECT_EQ(Custom_IDN::Instance()->levelClearCount, clearsBefore + 1) << "the level end is reported once";
    }
}

TEST_F(GameFlow, EveryLineAboveTenEndsTheGameEvenWhenAShapeFits) {
    Boot();
    game().StartGame();
    // Every row and column sums to 15 or 18; the free corner takes a single tile.
    Position(AllBut({{5, 5}}, 3), {{0, {1}}}, 20);
    EXPECT_FALSE(SaveExists());
    EXPECT_EQ(PrefKeys::GetBestScore(), 20);
    // Full lines hold 6 x 3 = 18; the top row and the last column miss the free corner and hold 5
    // x 3 = 15.
    EXPECT_EQ(RowSums(), (std::vector<int>{18, 18, 18, 18, 18, 15}));
    EXPECT_EQ(ColumnSums(), (std::vector<int>{18, 18, 18, 18, 18, 15}));
}

TEST_F(GameFlow, TheGameGoesOnWhileSomeShapeFits) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> board;
        std::vector<Shape> tray;
        bool over;
    };
    // The first number of a shape is its kind: 0 a single tile, 1 a pair in a row, 2 a stacked
    // pair, 3 and 4 three in a row or a column, 9 a two by two square. In the board with eleven
    // lines above ten, each row sums to 15 and five columns to 18, while the last column is empty
    // and takes the column of three.
    const std::vector<Case> cases = {
        {"one free cell and a single tile", AllBut({{2, 2}}, 1), {{3, {1, 1, 1}}, {0, {1}}}, false},
        {"one free cell and only larger shapes",
         AllBut({{2, 2}}, 1),
         {{1, {1, 1}}, {2, {1, 1}}, {9, {1, 1, 1, 1}}},
         true},
        {"two free cells side by side: the pair fits", AllBut({{4, 1}, {4, 2}}, 1), {{2, {1, 1}}, {1, {1, 1}}}, false},
        {"two free cells side by side: the stack does not", AllBut({{4, 1}, {4, 2}}, 1), {{2, {1, 1}}}, true},
        {"eleven of the twelve lines above ten, a shape fits",
         {{3, 3, 3, 3, 3, 0},
          {3, 3, 3, 3, 3, 0},
          {3, 3, 3, 3, 3, 0},
          {3, 3, 3, 3, 3, 0},
          {3, 3, 3, 3, 3, 0},
          {3, 3, 3, 3, 3, 0}},
         {{4, {1, 2, 3}}},
         false},
        {"some lines above ten, a shape fits",
         {{3, 3, 3, 3, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {6, 6, 0, 0, 0, 0}},
         {{9, {1, 1, 1, 1}}},
         false},
    };
    Boot();
    game().StartGame();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Without this, a save left by the previous case could pass for one written by this case.
        Files::Delete(SaveFilePath());
        // A best far above 33 keeps the decided cases from also setting a new best.
        PlayerPrefs::SetInt("BestScore", 1000);
        Position(k.board, k.tray, 33);
        EXPECT_EQ(SaveExists(), !k.over);
        if (!k.over) {
            EXPECT_EQ(SaveManager::ReadSavedScore().value_or(-1), 33);
        }
        EXPECT_EQ(InputManager::instance->canTakeInput, !k.over) << "a decided game takes no more shapes";
        // Lets the delayed steps of a decided game run out before the next board is laid.
        r().Wait(2.0f);
    }
}

TEST_F(GameFlow, AContinueEmptiesTheBoardDealsAFreshTrayAndKeepsTheScore) {
    Boot();
    game().StartGame();
    EndingPosition(57);
    r().Wait(0.5f);
    // Closed by hand so that only Continue can be what opens input again.
    InputManager::instance->canTakeInput = false;
    game().Continue();
    EXPECT_EQ(game().score, 57);
    EXPECT_TRUE(InputManager::instance->canTakeInput);
    r().Step();
    EXPECT_TRUE(BoardEmpty());
    EXPECT_EQ(RowSums(), std::vector<int>(6, 0));
    EXPECT_EQ(ColumnSums(), std::vector<int>(6, 0));
    EXPECT_EQ(TrayCount(), 3);
    // The end had deleted the save, so reading 57 shows that continuing writes a new one.
    EXPECT_EQ(SaveManager::ReadSavedScore().value_or(-1), 57);
}

TEST_F(GameFlow, OnlyACompletedContinueVideoContinuesTheGame) {
    Boot();
    Play();
    // The offer is skipped when no video is ready, so the test needs one before the game ends.
    ASSERT_TRUE(r().WaitUntil([] { return Custom_IDN::isRewardedVideoAvailable(); }, 20));
    EndingPosition(8);
    r().Wait(0.3f);  // the offer is open
    struct Case {
        RewardedVideoAdResult result;
        RewardedVideoAdPurpose purpose;
    };
    // The right purpose with a failed result, then success with two other purposes: result and
    // purpose must both match. The ignored events must also leave the offer able to accept the
    // right one below.
    for (Case k : {Case{RewardedVideoAdResult::Fail, RewardedVideoAdPurpose::CountinueGame},
                   Case{RewardedVideoAdResult::Success, RewardedVideoAdPurpose::Theme},
                   Case{RewardedVideoAdResult::Success, RewardedVideoAdPurpose::Coins}}) {
        Custom_IDN::RewardedVideoAdComplete.Raise(k.result, k.purpose);
        r().Step();
        EXPECT_FALSE(BoardEmpty()) << static_cast<int>(k.result) << "/" << static_cast<int>(k.purpose);
    }
    Custom_IDN::RewardedVideoAdComplete.Raise(RewardedVideoAdResult::Success, RewardedVideoAdPurpose::CountinueGame);
    r().Step();
    EXPECT_TRUE(BoardEmpty());
    EXPECT_EQ(TrayCount(), 3);
    EXPECT_EQ(game().score, 8);
    EXPECT_TRUE(InputManager::instance->canTakeInput);
}

TEST_F(GameFlow, ThePauseButtonOpensThePauseScreen) {
    Boot();
    Play();
    EXPECT_FALSE(Pause_Handler::_instance->gameObject()->activeInHierarchy());
    ASSERT_TRUE(r().Tap("Pause"));
    r().Step();
    EXPECT_TRUE(Pause_Handler::_instance->gameObject()->activeInHierarchy());
}

TEST_F(GameFlow, TheFirstGameIsTheLessonAndOnlyTheFirst) {
    RunnerOptions o = support::Shortcuts();
    // Overrides the shortcut settings the other tests start from, so that the lesson is still due.
    o.tutorialDone = false;
    Boot(o);
    EXPECT_EQ(PrefKeys::GetTutorial(), 0);
    game().StartGame();
    EXPECT_EQ(PrefKeys::GetTutorial(), 1) << "stored before the lesson runs";
    EXPECT_TRUE(InputManager::instance->canTakeInput);
    r().Wait(1.0f);
    EXPECT_EQ(Tutorial_Manager::_instance->_shapesObjs.size(), 2u) << "the lesson deals its own pairs";
    EXPECT_EQ(game().score, 0);
    // Leaving half-way: the next start is a normal one.
    Files::Delete(SaveFilePath());
    // With the save deleted above there is nothing to resume, so this start has to deal; three
    // shapes instead of the lesson's two show a normal game.
    game().StartGame();
    EXPECT_EQ(TrayCount(), 3);
    EXPECT_EQ(PrefKeys::GetTutorial(), 1);
}

TEST_F(GameFlow, AStartResumesTheSavedGame) {
    const std::string dir = KeptDataDir();
    RunnerOptions first = support::Shortcuts();
    first.dataDir = dir;
    Boot(first);
    Play();
    Position({{0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 2, 0, 0, 0, 0},
              {1, 0, 0, 0, 0, 5}},
             {{3, {1, 2, 3}}, {0, {6}}}, 140);
    ASSERT_TRUE(SaveExists());
    RunnerOptions o = support::Shortcuts();
    o.dataDir = dir;
    // The first run must end before the second boots on the same data directory; only what was
    // written to disk carries over.
    runner.reset();
    Boot(o);
    ASSERT_TRUE(SaveExists());
    Play();
    EXPECT_EQ(game().score, 140);
    EXPECT_EQ(ScoreText(), "140");
    EXPECT_EQ(Cell(0, 0)->TileValue(), 1);
    EXPECT_EQ(Cell(1, 1)->TileValue(), 2);
    EXPECT_EQ(Cell(0, 5)->TileValue(), 5);
    // The tray comes back with the two shapes that were saved, not topped up to three.
    EXPECT_EQ(TrayCount(), 2);
    EXPECT_EQ(RowSums()[0], 6);
    EXPECT_TRUE(InputManager::instance->canTakeInput);
}

TEST_F(GameFlow, AResumeOverABoardInPlayChecksTheSavedBoardOnly) {
    Boot();
    Play();
    // Saved: one free cell, and a single tile to put there.
    Position(AllBut({{2, 2}}, 1), {{0, {1}}}, 30);
    ASSERT_TRUE(SaveExists());
    // On screen, that cell is taken by a tile the file does not know; the resume removes it in the same
    // frame as it checks the saved board, and must see the cell free.
    PutTile(2, 2, 3);
    game().StartGame();
    EXPECT_TRUE(SaveExists()) << "the saved game goes on";
    // Had the check counted the stray tile, the board would be full, the game would end, the save
    // would go and 30 would be stored as the best.
    EXPECT_EQ(PrefKeys::GetBestScore(), 0);
    r().Step();
    EXPECT_FALSE(Occupied(2, 2));
    EXPECT_EQ(game().score, 30);
    // Five saved ones; the stray 3 would make it 8.
    EXPECT_EQ(RowSums()[2], 5);
}

TEST_F(GameFlow, ASavedPositionWithoutAMoveEndsAsSoonAsItIsLoaded) {
    RunnerOptions o = support::Shortcuts();
    o.prefs["BestScore"] = 10;
    Boot(o);
    // Every cell but (2, 2) holds a 1 and the tray holds a pair: nothing fits.
    SavedGame saved{25, {}, {{1, {1, 1}}}};
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col)
            if (!(row == 2 && col == 2)) saved.Grid.push_back({row, col, 1});
    // Written straight to the file, because laying this position on a running game would end it at
    // once and delete the save.
    SaveManager::CreateFile("GamePlay", "Board.txt", saved.ToJson());
    ASSERT_TRUE(SaveExists());
    game().StartGame();
    EXPECT_EQ(game().score, 25);
    EXPECT_EQ(Cell(0, 0)->TileValue(), 1);
    EXPECT_FALSE(SaveExists()) << "the load's check ended the game at once";
    // 25 beats the stored 10, so the end reached through loading records the best just as an end
    // in play does.
    EXPECT_EQ(PrefKeys::GetBestScore(), 25);
}

}  // namespace
}  // namespace zumlo::gametest
