// The guided first game, played through the real scene as a new player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/GameSupport.h"
#include "app/GameRunner.h"
#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "game/HUD_Manager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileElement.h"
#include "pieces/TileManager.h"
#include "pieces/Tutorial_Manager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/Files.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/Color_Handler.h"
#include "platform/storage/PrefKeys.h"
#include "presentation/SaveManager.h"

namespace zumlo {
namespace {

using States = Tutorial_Manager::States;

class Lesson : public ::testing::Test {
protected:
    void SetUp() override {
        RunnerOptions options = support::Shortcuts();
        options.tutorialDone = false;
        runner = support::Boot(std::move(options));
        ASSERT_TRUE(r().Tap("Play"));
        r().Step(2);  // the delayed start of the lesson runs on a following frame
    }
    void TearDown() override { runner.reset(); }

    GameRunner& r() { return *runner; }
    Tutorial_Manager& lesson() { return *Tutorial_Manager::_instance; }
    GameObject* Hint(int i) { return lesson()._shapes.size() > size_t(i) ? lesson()._shapes[i].get() : nullptr; }
    bool HintShown(int i) {
        GameObject* h = Hint(i);
        return h && h->activeInHierarchy();
    }
    GameObject* Pair(int i) { return lesson()._shapesObjs[i].get(); }
    bool PairInTray(int i) {
        GameObject* p = Pair(i);
        return p && p->transform.childCount() > 0;
    }
    bool Pickable(int i) {
        GameObject* p = Pair(i);
        auto* box = p ? p->GetComponent<BoxCollider>() : nullptr;
        return box && box->enabled();
    }
    GridElement* Cell(int row, int col) { return GridManager::GridArray[row][col]; }
    int TileAt(int row, int col) {
        TileElement* t = Cell(row, col)->_NumberTile.get();
        return t ? t->_numberValue : 0;
    }
    std::string Text() { return lesson()._textMsg->text; }
    int TilesOnBoard() {
        int n = 0;
        for (auto& row : GridManager::GridArray)
            for (GridElement* c : row)
                if (c->HasChild()) ++n;
        return n;
    }
    // Open cells: collider on and drawn at full strength.
    std::vector<std::pair<int, int>> OpenCells() {
        std::vector<std::pair<int, int>> open;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 6; ++col) {
                GridElement* c = Cell(row, col);
                const bool on = c->_collider && c->_collider->enabled();
                const float a = c->gameObject()->GetComponent<Sprite>()->color.a;
                EXPECT_EQ(on, a > 0.99f) << row << "," << col;
                if (on) open.emplace_back(row, col);
            }
        return open;
    }
    void WaitForHint(int i) { ASSERT_TRUE(r().WaitUntil([&] { return HintShown(i); }, 12)) << "hint " << i; }
    // A touch somewhere that is neither a button nor a shape.
    void TouchAndLift() {
        r().Press(0, -330);
        r().Release(0, -330);
    }

    std::unique_ptr<GameRunner> runner;
};

TEST_F(Lesson, DealsTheTwoPairsAndWelcomesThePlayer) {
    EXPECT_TRUE(lesson().IsRunning());
    EXPECT_EQ(PrefKeys::GetTutorial(), 1);
    const auto& tray = TileManager::_instance->numberTileList;
    ASSERT_EQ(tray.size(), 2u);
    const std::vector<int> numbers[] = {{3, 4}, {1, 2}};
    for (int i = 0; i < 2; ++i) {
        auto* s = tray[i]->GetComponent<ShapeElement>();
        EXPECT_EQ(s->_shapeType, ShapeType::Shape_2_1);
        EXPECT_EQ(s->_numbers, numbers[i]);
        EXPECT_FLOAT_EQ(s->initialPos.x, 140.0f * i - 140);
    }
    EXPECT_EQ(Text(), "Welcome to \n Zumlo!");
    EXPECT_EQ(lesson()._states, States::second);
    EXPECT_EQ(lesson()._textMsg->fontSize, 40);
}

TEST_F(Lesson, OnlyTheOpenPairTakesADropAndOnlyTheRightPairCanBePicked) {
    WaitForHint(0);
    EXPECT_EQ(OpenCells(), (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}}));
    EXPECT_TRUE(Pickable(0));
    EXPECT_FALSE(Pickable(1));

    // The second pair does not come up at all.
    ASSERT_TRUE(r().Drag(1, 2, 0));
    EXPECT_TRUE(PairInTray(1));
    EXPECT_EQ(Pair(1)->transform.localPosition, Pair(1)->GetComponent<ShapeElement>()->initialPos);
    EXPECT_NEAR(Pair(1)->transform.localScale.x, 0.6f, 1e-4);

    // The first pair anywhere but the open cells goes back.
    const std::pair<int, int> wrong[] = {{3, 0}, {2, 2}, {0, 0}, {2, 4}, {1, 1}};
    for (auto [row, col] : wrong) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
        ASSERT_TRUE(r().Drag(0, row, col));
        r().Wait(0.5f);
        EXPECT_TRUE(PairInTray(0));
        EXPECT_EQ(TilesOnBoard(), 0);
    }
    ASSERT_TRUE(r().Drag(0, 2, 0));
    r().Wait(0.3f);
    EXPECT_FALSE(PairInTray(0));
    EXPECT_EQ(TileAt(2, 0), 3);
    EXPECT_EQ(TileAt(2, 1), 4);
}

TEST_F(Lesson, NoHintWhileTheFingerIsDownAndOnlyOnePerIdlePeriod) {
    WaitForHint(0);
    r().Press(0, -330);
    r().Step();
    EXPECT_FALSE(HintShown(0));
    EXPECT_FLOAT_EQ(Hint(0)->transform.localPosition.y, -1000);
    for (int i = 0; i < 60; ++i) {
        r().Step();
        ASSERT_FALSE(HintShown(0));
        ASSERT_EQ(lesson()._timer, 0);
    }
    r().Release(0, -330);
    r().Wait(0.05f);
    EXPECT_FALSE(HintShown(0)) << "the hint waits for a short idle moment";
    r().Wait(0.15f);
    ASSERT_TRUE(HintShown(0));

    // Switched off from outside, it stays off until the next touch: the idle step ran once.
    Hint(0)->SetActive(false);
    r().Wait(3.0f);
    EXPECT_FALSE(HintShown(0));
    TouchAndLift();
    r().Wait(0.3f);
    EXPECT_TRUE(HintShown(0));
}

TEST_F(Lesson, TheHintLoopsFromTheSlotToTheOpenCells) {
    WaitForHint(0);
    GameObject* hint = Hint(0);
    auto* pos = hint->GetComponent<TweenPosition>();
    auto* scale = hint->GetComponent<TweenScale>();
    ASSERT_TRUE(pos && scale);
    EXPECT_EQ(pos->style, LoopStyle::Loop);
    EXPECT_FLOAT_EQ(pos->duration, 1.5f);
    EXPECT_FALSE(hint->GetComponent<BoxCollider>()->enabled());
    EXPECT_NEAR(hint->GetComponent<Sprite>()->color.a, 128 / 255.0f, 1e-3);
    // Just before the loop ends, each tile of the copy lies over its open cell.
    ASSERT_TRUE(r().WaitUntil([&] { return pos->factor() > 0.98f; }, 3));
    auto* shape = hint->GetComponent<ShapeElement>();
    for (int i = 0; i < 2; ++i) {
        const Vec3 tile = shape->_childs[i]->transform().position();
        const Vec3 cell = Cell(2, i)->transform().position();
        const float halfCell = Cell(2, i)->transform().lossyScale().x * 32;
        EXPECT_LT(std::fabs(tile.x - cell.x), halfCell) << i;
        EXPECT_LT(std::fabs(tile.y - cell.y), halfCell) << i;
    }
    EXPECT_NEAR(hint->transform.localScale.x, 1.0f, 0.05f);
}

// Follows the hints as a player would, with the messages at their times, into a normal game.
TEST_F(Lesson, AFullRunClearsRowTwoAndHandsOverToANormalGame) {
    WaitForHint(0);
    ASSERT_TRUE(r().Drag(0, 2, 0));

    struct Seen {
        std::string text;
        float at;
    };
    std::vector<Seen> seen;
    auto sample = [&] {
        if (seen.empty() || seen.back().text != Text()) seen.push_back({Text(), Time::time});
    };
    ASSERT_TRUE(r().WaitUntil([&] { sample(); return HintShown(1); }, 15));
    ASSERT_GE(seen.size(), 4u);
    const size_t g = seen.size() - 3;
    EXPECT_EQ(seen[g].text, "Great!");
    EXPECT_EQ(seen[g + 1].text, "Make a row or a column add up to 10 -->");
    EXPECT_EQ(seen[g + 2].text, "Now, Try to zumlo. -->");
    EXPECT_NEAR(seen[g + 1].at - seen[g].at, 2.0f, 0.05f);
    EXPECT_NEAR(seen[g + 2].at - seen[g + 1].at, 5.0f, 0.05f);
    EXPECT_GE(Time::time - seen[g + 2].at, 4.0f);
    EXPECT_EQ(OpenCells(), (std::vector<std::pair<int, int>>{{2, 2}, {2, 3}}));
    EXPECT_TRUE(Pickable(1));
    EXPECT_FALSE(PairInTray(0));

    ASSERT_TRUE(r().Drag(1, 2, 2));
    r().Wait(2.0f);
    EXPECT_EQ(TilesOnBoard(), 0) << "row 2 summed to 10 and was cleared";
    EXPECT_EQ(GameManager::_instance->score, 14);
    EXPECT_EQ(TileManager::_instance->numberTileList.size(), 3u);
    EXPECT_EQ(OpenCells().size(), 36u);
    EXPECT_EQ(Text(), "Well Done.\n Enjoy the game!!");
    EXPECT_EQ(lesson()._states, States::sixth);
    r().Wait(4.0f);
    EXPECT_FALSE(lesson().IsRunning());

    // A normal move now: it lands where the player puts it and the game saves.
    ASSERT_TRUE(r().Drag(0, 0, 1));
    r().Wait(1.5f);
    EXPECT_GE(TilesOnBoard(), 1);
    auto saved = SaveManager::ReadSavedGame(6);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->ShapeArray.size(), 2u);
}

TEST_F(Lesson, WithoutTheWelcomeTheExplanationsAreSkipped) {
    // As if message 1 had never been shown.
    lesson()._states = States::first;
    lesson()._textMsg->text = "";
    WaitForHint(0);
    ASSERT_TRUE(r().Drag(0, 2, 0));
    ASSERT_TRUE(r().WaitUntil([&] { return HintShown(1); }, 1.0f)) << "shape 1's hint follows at once";
    EXPECT_EQ(Text(), "");
    ASSERT_TRUE(r().Drag(1, 2, 2));
    r().Wait(1.0f);
    EXPECT_EQ(TilesOnBoard(), 0);
    r().Wait(4.0f);
    EXPECT_EQ(Text(), "") << "the closing message needs the state the welcome starts";
    EXPECT_FALSE(lesson().IsRunning());
}

TEST_F(Lesson, SameStepTwiceChangesNothing) {
    WaitForHint(0);
    // Light everything by hand; asking for step 0 again must not dim it back.
    for (auto& row : GridManager::GridArray)
        for (GridElement* c : row) c->gameObject()->GetComponent<Sprite>()->setAlpha(1);
    lesson().SetGridForTutorial(0);
    EXPECT_EQ(Cell(4, 4)->gameObject()->GetComponent<Sprite>()->color.a, 1.0f);
    EXPECT_EQ(lesson()._prevNumber, 0);
}

// From the settings screen, over a game in progress and straight after a finished lesson.
TEST_F(Lesson, AReplayFromTheSettingsScreenDiscardsTheGameAndStartsAgain) {
    WaitForHint(0);
    ASSERT_TRUE(r().Drag(0, 2, 0));
    ASSERT_TRUE(r().WaitUntil([&] { return HintShown(1); }, 15));
    ASSERT_TRUE(r().Drag(1, 2, 2));
    ASSERT_TRUE(r().WaitUntil([&] { return OpenCells().size() == 36u; }, 3));
    // Within the old lesson's closing 4.5 s: pause, home, settings, tutorial.
    ASSERT_TRUE(r().Tap("Pause"));
    r().Wait(0.6f);
    ASSERT_TRUE(r().Tap("Home"));
    r().Wait(0.6f);
    ASSERT_TRUE(SaveManager::isFileExist("GamePlay", "Board.txt"));
    ASSERT_TRUE(r().Tap("Settings"));
    r().Wait(0.6f);
    ASSERT_TRUE(r().Tap("Tutorial"));
    ASSERT_TRUE(r().Tap("Yes")) << "the finished lesson left a game with points";
    r().Step(2);

    EXPECT_FALSE(Files::Exists(r().dataDir() + "/GamePlay/Board.txt")) << "the game in progress is gone";
    EXPECT_EQ(GameManager::_instance->score, 0);
    EXPECT_EQ(TilesOnBoard(), 0);
    ASSERT_EQ(TileManager::_instance->numberTileList.size(), 2u);
    EXPECT_EQ(TileManager::_instance->numberTileList[0]->GetComponent<ShapeElement>()->_numbers, (std::vector<int>{3, 4}));
    EXPECT_EQ(TileManager::_instance->numberTileList[1]->GetComponent<ShapeElement>()->_numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(Text(), "Welcome to \n Zumlo!");
    // Only this lesson's two copies remain under the panel.
    int hints = 0;
    for (Transform* ch : lesson().gameObject()->transform.children())
        if (ch->gameObject()->GetComponent<ShapeElement>() && !ch->gameObject()->destroyPending()) ++hints;
    EXPECT_EQ(hints, 2);

    // The idle time still holds what the last run left, so the first hint waits for a touch.
    r().Wait(5.0f);
    EXPECT_TRUE(lesson().IsRunning()) << "the old lesson's delayed end leaves the new one alone";
    EXPECT_FALSE(HintShown(0));
    TouchAndLift();
    WaitForHint(0);
    EXPECT_EQ(OpenCells(), (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}}));
}

// A lesson left in its first step hands the board back; the lesson replayed later from the settings
// screen dims it again and opens only the first pair's cells.
TEST_F(Lesson, AReplayAfterALessonLeftInItsFirstStepDimsTheBoardAgain) {
    WaitForHint(0);
    for (const char* button : {"Pause", "Home", "Play", "Pause", "Home", "Settings", "Tutorial"}) {
        ASSERT_TRUE(r().Tap(button)) << button;
        r().Wait(0.6f);
    }
    ASSERT_TRUE(lesson().IsRunning());
    TouchAndLift();
    WaitForHint(0);
    EXPECT_EQ(OpenCells(), (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}}));
    r().Drag(0, 4, 3);
    r().Wait(0.5f);
    EXPECT_EQ(TilesOnBoard(), 0) << "the first pair lands only on its two cells";
    ASSERT_TRUE(r().Drag(0, 2, 0));
    EXPECT_EQ(TileAt(2, 0), 3);
    EXPECT_EQ(TileAt(2, 1), 4);
}

// Leaving the lesson for a normal game (restart from the pause screen, or home and play) hands over a board
// that is fully open and lit, and no lesson message turns up in the new game.
TEST_F(Lesson, ANormalGameStartedDuringTheLessonGetsTheWholeBoard) {
    struct Way {
        const char* name;
        std::vector<const char*> taps;
    } ways[] = {{"restart", {"Pause", "Restart", "Yes"}}, {"home and play", {"Pause", "Home", "Play"}}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        runner.reset();
        SetUp();
        WaitForHint(0);
        ASSERT_TRUE(r().Drag(0, 2, 0));
        ASSERT_TRUE(r().WaitUntil([&] { return Text() == "Great!"; }, 2));
        for (const char* button : way.taps) {
            ASSERT_TRUE(r().Tap(button)) << button;
            r().Wait(0.6f);
        }
        r().Wait(0.5f);
        EXPECT_FALSE(lesson().IsRunning());
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 6; ++col) {
                GridElement* c = Cell(row, col);
                EXPECT_EQ(c->_collider->enabled(), !c->HasChild()) << row << "," << col;
                EXPECT_FLOAT_EQ(c->gameObject()->GetComponent<Sprite>()->color.a, 1.0f) << row << "," << col;
            }
        const int before = TilesOnBoard();
        ASSERT_TRUE(r().Drag(0, 4, 1));
        r().Wait(1.5f);
        EXPECT_GT(TilesOnBoard(), before) << "a drop away from row 2 lands";
        r().Wait(12);
        EXPECT_EQ(Text(), "Great!") << "the message chain does not go on in the new game";
    }
}

// However soon the second pair goes down (during "Great!", either explanation, or after its hint), the board
// opens 0.1 s after it lands, nothing of the lesson points at the new tray, and the next shape can be dropped
// as soon as the clear has played out.
TEST_F(Lesson, TheBoardOpensAsSoonAsTheSecondPairIsDown) {
    struct When {
        const char* name;
        std::string text;  // the message up when the second pair is dropped; empty: after its hint
    } whens[] = {{"during Great!", "Great!"},
                 {"during the rule", "Make a row or a column add up to 10 -->"},
                 {"during the invitation", "Now, Try to zumlo. -->"},
                 {"after the hint", ""}};
    for (const When& when : whens) {
        SCOPED_TRACE(when.name);
        runner.reset();
        SetUp();
        WaitForHint(0);
        ASSERT_TRUE(r().Drag(0, 2, 0, false));
        if (when.text.empty())
            WaitForHint(1);
        else
            ASSERT_TRUE(r().WaitUntil([&] { return Text() == when.text; }, 15));
        ASSERT_TRUE(r().Drag(1, 2, 2, false));
        const float landed = Time::time;
        EXPECT_FALSE(lesson()._arrow->activeInHierarchy()) << "the arrow would point at the new tray";
        EXPECT_NE(Text(), "Make a row or a column add up to 10 -->");
        EXPECT_NE(Text(), "Now, Try to zumlo. -->");
        auto boardOpen = [&] {
            for (int row = 0; row < 6; ++row)
                for (int col = 0; col < 6; ++col) {
                    GridElement* c = Cell(row, col);
                    if (c->gameObject()->GetComponent<Sprite>()->color.a < 0.99f) return false;
                    if (!c->HasChild() && !c->_collider->enabled()) return false;
                }
            return true;
        };
        EXPECT_FALSE(boardOpen());
        ASSERT_TRUE(r().WaitUntil(boardOpen, 1));
        EXPECT_NEAR(Time::time - landed, 0.1f, 0.03f);
        ASSERT_EQ(TileManager::_instance->numberTileList.size(), 3u) << "a fresh deal";
        ASSERT_TRUE(r().WaitUntil([&] { return r().InputAllowed(); }, 3)) << "the clear plays out";
        const int before = TilesOnBoard();
        ASSERT_TRUE(r().Drag(0, 2, 2, false));
        r().Step();
        EXPECT_GT(TilesOnBoard(), before) << "the first shape of the new tray is taken";
        r().Wait(1.0f);
        EXPECT_EQ(Text(), "Well Done.\n Enjoy the game!!");
        r().Wait(4.5f);
        EXPECT_FALSE(lesson().IsRunning());
    }
}

// Skip pressed while the lesson's row is clearing: a normal game at 0, and the score never counts down to it.
TEST_F(Lesson, SkipDuringTheClearStartsAtZeroWithoutCountingDown) {
    for (const float after : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        SCOPED_TRACE(after);
        runner.reset();
        SetUp();
        WaitForHint(0);
        ASSERT_TRUE(r().Drag(0, 2, 0));
        WaitForHint(1);
        ASSERT_TRUE(r().Drag(1, 2, 2, false));
        r().Wait(after);
        ASSERT_TRUE(r().Tap("Skip"));
        for (int frame = 0; frame < 150; ++frame) {
            r().Step();
            ASSERT_EQ(HUD_Manager::_instance->_scoreLable->text, "0") << "frame " << frame;
        }
        EXPECT_EQ(GameManager::_instance->score, 0);
    }
}

double Luminance(const Color& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

TEST_F(Lesson, MessagesReadWellInEveryTheme) {
    ASSERT_TRUE(Color_Handler::_instance);
    for (int theme : Color_Handler::ThemeCycle()) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        Color_Handler::_instance->SetTheme(theme);
        r().Step();
        const Color text = lesson()._textMsg->color;
        const Color band = lesson()._bottomBand->color;
        const double hi = std::max(Luminance(text), Luminance(band)), lo = std::min(Luminance(text), Luminance(band));
        EXPECT_GE((hi + 0.05) / (lo + 0.05), 4.5);
    }
}

}  // namespace
}  // namespace zumlo
