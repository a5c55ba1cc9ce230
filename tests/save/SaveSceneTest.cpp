// The save file as the game uses it: resuming, damaged files, the save after a move.
#include <nlohmann/json.hpp>

#include "support/GameSupport.h"
#include "SaveFixture.h"
#include "platform/storage/PrefKeys.h"
#include "game/HUD_Manager.h"
#include "pieces/TileElement.h"
#include "pieces/Tutorial_Manager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/PlayerPrefs.h"

namespace zumlo::savetest {
namespace {

using SaveScene = SaveSceneFixture;

// Follows one saved position through the whole resume: the score right after Play, then the tiles
// and the tray once loading has settled, and finally the file that the game writes back.
TEST_F(SaveScene, AGoodFileResumesBoardTrayAndScore) {
    const std::string doc =
        R"({"Score":25,"Grid":[{"x":0,"y":3,"number":2},{"x":1,"y":0,"number":5},{"x":2,"y":5,"number":7}],)"
        R"("ShapeArray":[{"Shape":1,"ShapeNumbers":{"0":3,"1":6}},{"Shape":0,"ShapeNumbers":{"0":5}}]})";
    WriteSaveJson(doc);
    RunnerOptions options = support::Shortcuts();
    // The stored best score of 90 lies above the saved 25, so the two labels must show different
    // numbers and the resumed score must not replace the best.
    options.prefs = {{PrefKeys::BestScore.name, 90}};
    Boot(options);
    // Sounds played up to this point are left out of the slide count further down.
    const size_t soundsBefore = runner->backend().playedSounds().size();
    // Tap and a single Step replace PressPlay here, because the score has to be right on the first
    // frame, before the longer wait.
    ASSERT_TRUE(runner->Tap("Play"));
    runner->Step();
    // The score is there at once, without counting up.
    EXPECT_EQ(GameManager::_instance->score, 25);
    EXPECT_EQ(HUD_Manager::_instance->_scoreLable->text, "25");
    // Searched for as a part of the label, so other text around the number does not matter.
    EXPECT_NE(HUD_Manager::_instance->_bestScoreLable->text.find("90"), std::string::npos);
    runner->Wait(1.5f);

    // GridArray is indexed with the saved x first and y second, so this is the cell from
    // {"x":2,"y":5}.
    GridElement* seven = GridManager::GridArray[2][5];
    ASSERT_TRUE(seven->_NumberTile);
    EXPECT_EQ(seven->_NumberTile->_numberValue, 7);
    // A resumed tile must hang under its own cell and not merely be recorded in it.
    EXPECT_EQ(seven->_NumberTile->gameObject()->transform.parent(), &seven->gameObject()->transform);
    // An occupied cell has its collider switched off, and loading has to leave it in that state
    // too.
    EXPECT_FALSE(seven->_collider->enabled());
    ASSERT_TRUE(GridManager::GridArray[0][3]->_NumberTile);
    EXPECT_EQ(GridManager::GridArray[0][3]->_NumberTile->_numberValue, 2);
    EXPECT_EQ(TilesOnBoard(), 3);

    const auto& tray = TileManager::_instance->numberTileList;
    ASSERT_EQ(tray.size(), 2u);
    // Shapes fill the slots in saved order from the left: the first stands at x -140, the second
    // at 0. Their y of -220 marks a tray rebuilt from a file; freshly dealt shapes start at -240,
    // and later tests tell the two apart by this.
    const float slots[] = {-140, 0};
    for (size_t i = 0; i < 2; ++i) {
        auto* shape = tray[i]->GetComponent<ShapeElement>();
        EXPECT_FLOAT_EQ(shape->initialPos.x, slots[i]);
        EXPECT_FLOAT_EQ(shape->initialPos.y, -220);
    }
    EXPECT_EQ(tray[0]->GetComponent<ShapeElement>()->_numbers, (std::vector<int>{3, 6}));
    // The file stores the shape type as its plain enum number, hence the cast for the comparison.
    EXPECT_EQ(static_cast<int>(tray[1]->GetComponent<ShapeElement>()->_shapeType), 0);
    EXPECT_EQ(tray[1]->GetComponent<ShapeElement>()->_numbers, (std::vector<int>{5}));

    int slides = 0;
    const auto& sounds = runner->backend().playedSounds();
    for (size_t i = soundsBefore; i < sounds.size(); ++i)
        if (sounds[i].clip == "slideShape_Clip") ++slides;
    // The tray makes one slide sound in all, even though two shapes come in.
    EXPECT_EQ(slides, 1);

    // The check after loading saves the same position again, byte for byte (members in order, cells x-major).
    EXPECT_EQ(SaveManager::ReadFile("GamePlay", "Board.txt"), doc);
}

// Loading ends with the full-board check: a saved line of ten clears, a position without a move ends the game.
TEST_F(SaveScene, LoadingEndsWithTheFullBoardCheck) {
    // Thirty-five tiles of value 1 with only the cell at 0,0 free. A full line of them adds up to
    // 6, so no ten can clear, and the single hole cannot take a shape of two tiles.
    std::string fullButOne;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            if (x || y) fullButOne += std::string(fullButOne.empty() ? "" : ",") + "{\"x\":" + std::to_string(x) +
                                      ",\"y\":" + std::to_string(y) + ",\"number\":1}";
    // In the first case 3 + 3 + 4 makes ten: the three tiles go, and the score rises from 5 to 15.
    // In the second nothing changes on the board, but the game is over and its file must be gone.
    struct Case {
        const char* name;
        std::string doc;
        bool fileAfter;
        int score, tiles;
    } cases[] = {
        {"a saved row of ten is cleared",
         R"({"Score":5,"Grid":[{"x":0,"y":0,"number":3},{"x":0,"y":1,"number":3},{"x":0,"y":2,"number":4}],)"
         R"("ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":2}}]})",
         true, 15, 0},
        {"no shape fits", R"({"Score":40,"Grid":[)" + fullButOne + R"(],"ShapeArray":[{"Shape":1,"ShapeNumbers":{"0":1,"1":1}}]})",
         false, 40, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous game is ended before its folder is removed, so it has no chance to write
        // into the folder prepared for the next case.
        runner.reset();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        WriteSaveJson(c.doc);
        Boot();
        PressPlay();
        // Gives the clearing, or the end of the game, time to finish before the file is examined.
        runner->Wait(2.0f);
        EXPECT_EQ(SaveManager::isFileExist("GamePlay", "Board.txt"), c.fileAfter);
        EXPECT_EQ(GameManager::_instance->score, c.score);
        EXPECT_EQ(TilesOnBoard(), c.tiles);
        if (c.fileAfter) {
            // The file must hold the position after the clearing: the new score and an empty grid,
            // not the three tiles that were loaded.
            auto saved = SaveManager::ReadSavedGame(6);
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(saved->Score, c.score);
            EXPECT_TRUE(saved->Grid.empty());
        }
    }
}

TEST_F(SaveScene, ADamagedFileStartsAFreshGameAndIsKeptAside) {
    // A valid tile placed in front of the fault. If loading filled the board while still reading,
    // this tile would remain, and the count of 0 tiles below would fail.
    const std::string goodTile = R"({"x":1,"y":1,"number":4})";
    struct Case {
        const char* name;
        std::string raw;  // the file's content as it lies on disk
    } cases[] = {
        {"a piece that is not a number", "160?abc?162?"},
        {"an empty file", ""},
        {"text that is not JSON", SaveText::Scramble("{\"Score\":1,")},
        {"a missing member", SaveText::Scramble(R"({"Score":1,"Grid":[]})")},
        {"a cell off the board after a good one",
         SaveText::Scramble(R"({"Score":8,"Grid":[)" + goodTile + R"(,{"x":1,"y":6,"number":2}],"ShapeArray":[]})")},
        {"a shape kind outside 0-9 after a good shape",
         SaveText::Scramble(R"({"Score":8,"Grid":[)" + goodTile +
                               R"(],"ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":1}},{"Shape":11,"ShapeNumbers":{"0":1}}]})")},
        {"fewer numbers than tiles",
         SaveText::Scramble(R"({"Score":8,"Grid":[)" + goodTile + R"(],"ShapeArray":[{"Shape":3,"ShapeNumbers":{"0":1,"1":2}}]})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runner.reset();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // Written as it stands, without scrambling, because some cases are broken at the text
        // layer. The others pass through Scramble in the table and break only in the JSON or its
        // contents.
        WriteText(SavePath(), c.raw);
        Boot();
        // The menu shows no bogus score for it.
        EXPECT_FALSE(SaveManager::ReadSavedScore().has_value());
        PressPlay();

        EXPECT_EQ(TilesOnBoard(), 0);
        // A tray of three means a new deal. None of the damaged documents offers three shapes, so
        // it cannot be a partly loaded one.
        EXPECT_EQ(TrayCount(), 3);
        for (auto& s : TileManager::_instance->numberTileList)
            EXPECT_FLOAT_EQ(s->GetComponent<ShapeElement>()->initialPos.y, -240);  // dealt, not rebuilt
        EXPECT_EQ(GameManager::_instance->score, 0);
        // The damaged content is kept byte for byte under the second name, so starting the fresh
        // game loses nothing.
        EXPECT_EQ(ReadText(SavePath() + ".damaged"), c.raw);
        // One line in all, although the file was asked for its score above and then read again by
        // Play.
        EXPECT_EQ(LogLinesWith("is damaged"), 1);
        // The fresh game has saved itself over the damaged name.
        auto fresh = SaveManager::ReadSavedGame(6);
        ASSERT_TRUE(fresh.has_value());
        // The fresh deal is already on disk before any move has been made.
        EXPECT_EQ(fresh->ShapeArray.size(), 3u);
        EXPECT_TRUE(fresh->Grid.empty());
    }
}

// A score at the ceiling stops there when a saved line of ten clears on resume, and is saved that way; a
// score beyond any game's reach is a damaged file, not a number to add to.
TEST_F(SaveScene, TheScoreStopsAtItsCeilingInsteadOfWrapping) {
    // Five below the ceiling, so the 4 + 6 that clears on loading would carry the score five
    // points past it. It has to stop exactly at kMaxScore.
    const int nearTop = GameManager::kMaxScore - 5;
    WriteSaveJson("{\"Score\":" + std::to_string(nearTop) +
                  R"(,"Grid":[{"x":0,"y":0,"number":4},{"x":0,"y":1,"number":6}],)"
                  R"("ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":1}}]})");
    Boot();
    PressPlay();
    runner->Wait(1.5f);
    EXPECT_EQ(GameManager::_instance->score, GameManager::kMaxScore);
    EXPECT_EQ(HUD_Manager::_instance->_scoreLable->text, std::to_string(GameManager::kMaxScore));
    auto saved = SaveManager::ReadSavedGame(6);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Score, GameManager::kMaxScore);
    // One more move from the ceiling must leave the score where it is.
    ASSERT_TRUE(runner->Drag(0, 3, 3));
    EXPECT_EQ(GameManager::_instance->score, GameManager::kMaxScore);

    // The running game has to go before the file is replaced, or one of its own saves could
    // overwrite the new content.
    runner.reset();
    WriteSaveJson(R"({"Score":2147483520,"Grid":[{"x":0,"y":0,"number":4},{"x":0,"y":1,"number":6}],)"
                  R"("ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":1}}]})");
    // Cleared so that the count at the end covers only the second start.
    Log::Clear();
    Boot();
    PressPlay();
    // The score of 0 and the empty board show that the document was refused as a whole: its score
    // was not cut down to the ceiling, and its two tiles were not used.
    EXPECT_EQ(GameManager::_instance->score, 0);
    EXPECT_EQ(TilesOnBoard(), 0);
    EXPECT_EQ(LogLinesWith("not between 0 and"), 1);
}

// The copy set aside first keeps its name and content, and the newer one moves on to ".damaged-2".
// Reusing the name would destroy the earlier file without notice.
TEST_F(SaveScene, ASecondDamagedFileDoesNotOverwriteTheFirstOneKept) {
    // "first?" has its closing question mark but no number before it, so it fails at the text
    // layer.
    WriteText(SavePath(), "first?");
    WriteText(SavePath() + ".damaged", "kept earlier");
    Boot();
    PressPlay();
    EXPECT_EQ(ReadText(SavePath() + ".damaged"), "kept earlier");
    EXPECT_EQ(ReadText(SavePath() + ".damaged-2"), "first?");
}

TEST_F(SaveScene, TheFileAfterEachMoveHoldsTheSettledLiveGame) {
    Boot();
    PressPlay();
    // Compares the file with the objects in the scene. A fatal check inside this lambda leaves
    // only the lambda, so the test goes on with its next move but is still reported as failed.
    auto liveMatchesFile = [&] {
        auto saved = SaveManager::ReadSavedGame(6);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->Score, GameManager::_instance->score);
        std::vector<std::array<int, 3>> live, stored;
        // Walks the board with x outside and y inside, the order in which the cells are expected
        // in the file.
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 6; ++y)
                if (TileElement* t = GridManager::GridArray[x][y]->_NumberTile.get()) live.push_back({x, y, t->_numberValue});
        for (auto& t : saved->Grid) stored.push_back({t.x, t.y, t.number});
        EXPECT_EQ(stored, live);  // x-major order as well as content
        const auto& tray = TileManager::_instance->numberTileList;
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(saved->ShapeArray.size(), tray.size());
        for (size_t i = 0; i < tray.size(); ++i) {
            auto* s = tray[i]->GetComponent<ShapeElement>();
            EXPECT_EQ(saved->ShapeArray[i].Shape, static_cast<int>(s->_shapeType));
            EXPECT_EQ(saved->ShapeArray[i].numbers, s->_numbers);
        }
    };
    // The dealt game has to be in the file before the first move.
    liveMatchesFile();
    // Four moves: the third empties the tray and deals again, saving before its own tiles land.
    int moves = 0;
    // The dealt shapes are not known in advance, so some drops may find no room. Forty attempts
    // leave plenty of chances for the four moves that count.
    for (int attempt = 0; attempt < 40 && moves < 4; ++attempt) {
        const size_t before = TileManager::_instance->numberTileList.size();
        const int placedBefore = TilesOnBoard();
        // Slots empty as shapes are placed, so the first one that still holds a shape is looked up
        // each time. Reaching 3 would mean an empty tray, which the check below rules out.
        int slot = 0;
        while (slot < 3 && !runner->TrayShape(slot)) ++slot;
        ASSERT_LT(slot, 3);
        // The row runs 0, 3, 2, 1 and the column 1, 2, 3. As 4 and 3 share no factor, twelve
        // attempts in a row aim at twelve different cells before the pattern repeats.
        const int row = (attempt * 3) % 4, col = 1 + attempt % 3;
        // A true result does not mean that the shape was placed; that is worked out below from the
        // tray and the board.
        ASSERT_TRUE(runner->Drag(slot, row, col));
        runner->Wait(2.5f);  // clears and cascades settle
        // A placed shape changes the size of the tray, even with the new deal: placing the last
        // one takes it from one to three. The number of tiles on the board serves as a second
        // sign.
        const bool placed = TileManager::_instance->numberTileList.size() != before || TilesOnBoard() != placedBefore;
        if (!placed) continue;
        ++moves;
        SCOPED_TRACE("move " + std::to_string(moves));
        liveMatchesFile();
    }
    // Fewer than four would mean that the case after the new deal was never reached.
    EXPECT_EQ(moves, 4);
}

// Restart from the pause screen deletes the save before the new game deals, so the file holds the new tray;
// going home and pressing play resumes exactly that.
TEST_F(SaveScene, RestartSavesTheNewGameAndPlayResumesIt) {
    Boot();
    PressPlay();
    ASSERT_TRUE(runner->Drag(1, 2, 2));
    runner->Wait(1.5f);
    // The question answered with "Yes" below appears for a game with a tile on the board, so the
    // drop has to have worked.
    ASSERT_GT(TilesOnBoard(), 0);
    ASSERT_TRUE(runner->Tap("Pause"));
    runner->Wait(0.6f);
    ASSERT_TRUE(runner->Tap("Restart"));
    ASSERT_TRUE(runner->Tap("Yes")) << "a game with a tile placed asks first";
    runner->Wait(1.0f);
    EXPECT_EQ(TilesOnBoard(), 0);
    // Checks the file and not just the scene: the old tiles and score must be gone from it, and
    // the new tray must be in it.
    auto saved = SaveManager::ReadSavedGame(6);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->Grid.empty());
    EXPECT_EQ(saved->Score, 0);
    ASSERT_EQ(saved->ShapeArray.size(), 3u);
    const auto& tray = TileManager::_instance->numberTileList;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(saved->ShapeArray[i].numbers, tray[i]->GetComponent<ShapeElement>()->_numbers);

    // The exact text is kept, so that going home and resuming can be shown to leave the file
    // unchanged to the byte.
    const std::string before = ReadText(SavePath());
    ASSERT_TRUE(runner->Tap("Pause"));
    runner->Wait(0.6f);
    ASSERT_TRUE(runner->Tap("Home"));
    runner->Wait(1.0f);
    PressPlay();
    ASSERT_EQ(TileManager::_instance->numberTileList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* shape = TileManager::_instance->numberTileList[i]->GetComponent<ShapeElement>();
        // Together with the y of -220 this shows that Play rebuilt the saved shapes in their order
        // and did not deal again.
        EXPECT_EQ(static_cast<int>(shape->_shapeType), saved->ShapeArray[i].Shape);
        EXPECT_FLOAT_EQ(shape->initialPos.y, -220);  // rebuilt from the file
    }
    EXPECT_EQ(ReadText(SavePath()), before);
}

TEST_F(SaveScene, DamagedPreferencesGiveDefaultsAndAreKeptAside) {
    // The text breaks off after a readable Volume of 0. The default of 1 expected below shows that
    // nothing is rescued from a file that does not parse as a whole.
    WriteText(dataDir + "/Preferences.json", R"({"Volume":0,"BestScore":)");
    RunnerOptions options = support::Shortcuts();
    options.tutorialDone = false;
    Boot(options);
    EXPECT_EQ(PrefKeys::GetVolume(), 1);
    EXPECT_EQ(PrefKeys::GetBestScore(), 0);
    EXPECT_EQ(ReadText(dataDir + "/Preferences.json.damaged"), R"({"Volume":0,"BestScore":)");
    EXPECT_EQ(LogLinesWith("preferences file"), 1);
}

// The counterpart of the test above: the file parses, so the fault stays with the one key whose
// value is a string.
TEST_F(SaveScene, OneBadPreferenceValueLeavesTheOthersInPlay) {
    WriteText(dataDir + "/Preferences.json", R"({"Volume":0,"BestScore":"lots","Tutorial":1})");
    RunnerOptions options = support::Shortcuts();
    // With this option off, the lesson's flag of 1 read below has to come from the file.
    options.tutorialDone = false;
    Boot(options);
    // 0 is not the default, so this value can only have been taken from the file.
    EXPECT_EQ(PrefKeys::GetVolume(), 0);
    EXPECT_EQ(PrefKeys::GetBestScore(), 0);
    EXPECT_EQ(PrefKeys::GetTutorial(), 1);
    // A file that is still in use is not set aside; the bad value earns just the one log line.
    EXPECT_FALSE(Files::Exists(dataDir + "/Preferences.json.damaged"));
    EXPECT_EQ(LogLinesWith("preferences file"), 1);
    PressPlay();
    // The pointer is tested first, since there may be no lesson object at all, and that counts as
    // not running.
    EXPECT_FALSE(Tutorial_Manager::_instance && Tutorial_Manager::_instance->IsRunning())
        << "the lesson's flag was kept";
}

}  // namespace
}  // namespace zumlo::savetest
