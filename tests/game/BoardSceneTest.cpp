// The board, the sums and the score display in the real scene.
#include <cmath>

#include "support/GameSupport.h"
#include "SceneFixture.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Tween.h"

namespace zumlo::gametest {
namespace {

class BoardScene : public SceneFixture {};

TEST_F(BoardScene, StartUpSetsTheDeviceAndBuildsBoardAndSumsOnce) {
    // Each setting starts at a value other than the one expected, so the checks below pass only if
    // start-up wrote it.
    Input::multiTouchEnabled = true;
    Screen::sleepTimeout = 0;
    Application::targetFrameRate = 30;
    // Makes the runner directly instead of calling Boot, so the state before the first frame can
    // be looked at.
    runner = std::make_unique<GameRunner>(support::Shortcuts());
    EXPECT_TRUE(GridManager::GridArray.empty());
    // One frame at 60 a second is about 0.017 s, just short of the 0.02 s delay; the wait further
    // down goes past it.
    r().Step();
    EXPECT_FALSE(Input::multiTouchEnabled);
    EXPECT_EQ(Screen::sleepTimeout, -1);
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_TRUE(GridManager::GridArray.empty()) << "the board is built 0.02 s after start-up, not at once";
    r().Wait(0.05f);
    ASSERT_EQ(GridManager::GridArray.size(), 6u);
    SumManager& sums = *SumManager::_instance;
    ASSERT_EQ(sums.VerticleList_Up.size(), 6u);
    ASSERT_EQ(sums.HorizontalList_Right.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SumElement* column = sums.VerticleList_Up[i];
        SumElement* row = sums.HorizontalList_Right[i];
        ASSERT_TRUE(column && row);
        // The names read "column,row": column sum 3 is "3,0" and row sum 3 is "0,3".
        EXPECT_EQ(column->gameObject()->name, std::to_string(i) + ",0");
        EXPECT_EQ(row->gameObject()->name, "0," + std::to_string(i));
        // Column sums stand above their columns, row sums level with their rows.
        EXPECT_FLOAT_EQ(column->transform().localPosition.x, Cell(0, i)->transform().localPosition.x);
        EXPECT_FLOAT_EQ(column->transform().localPosition.y, 260);
        EXPECT_FLOAT_EQ(row->transform().localPosition.x, 208);
        EXPECT_FLOAT_EQ(row->transform().localPosition.y, Cell(i, 0)->transform().localPosition.y);
        EXPECT_EQ(column->_numberValue, 0);
        EXPECT_EQ(column->_numberLable->text, "0");
    }
    // Cells are laid out on the board object, which rests at the game layer's origin.
    EXPECT_EQ(Cell(0, 0)->transform().parent(), &r().ctx().board->transform);
    EXPECT_EQ(Cell(0, 0)->gameObject()->tag, "Grid_Element");
    const Vec3 topRight = r().CellUIPosition(5, 5);
    EXPECT_NEAR(topRight.x, 160, 0.01);
    EXPECT_NEAR(topRight.y, 212, 0.01);
}

TEST_F(BoardScene, SumIndicatorsTurnRedAboveTenAndPulseOnlyWhenChanged) {
    Boot();
    SumElement* e = SumManager::_instance->HorizontalList_Right[2];
    TweenScale* pulse = e->_numbertweenScale;
    ASSERT_NE(pulse, nullptr);
    const Color normal = Color::From(e->_normalColor), red = Color::From(e->_redColor);
    struct Step {
        int value;
        bool redColour;
    };
    // 10 is the last value in the normal colour and 11 the first in red; 7 checks that the colour
    // comes back, and 12 stays as the value repeated below.
    for (Step s : {Step{10, false}, Step{11, true}, Step{7, false}, Step{12, true}}) {
        // Switched off before each change, so finding it on afterwards shows that this call
        // started it.
        pulse->setEnabled(false);
        e->SetNumberOnTile(s.value);
        EXPECT_EQ(e->_numberLable->text, std::to_string(s.value));
        EXPECT_EQ(e->_numberValue, s.value);
        const Color want = s.redColour ? red : normal;
        EXPECT_FLOAT_EQ(e->_numberLable->color.r, want.r) << s.value;
        EXPECT_FLOAT_EQ(e->_numberLable->color.g, want.g) << s.value;
        EXPECT_TRUE(pulse->enabled()) << "a changed sum pulses";
    }
    pulse->setEnabled(false);
    // A text no sum could produce, so that even rewriting the same "12" would show.
    e->_numberLable->text = "untouched";
    e->SetNumberOnTile(12);
    EXPECT_FALSE(pulse->enabled()) << "the same sum again does nothing";
    EXPECT_EQ(e->_numberLable->text, "untouched");

    SumManager::_instance->Reset();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(SumManager::_instance->HorizontalList_Right[i]->_numberValue, 0);
        EXPECT_EQ(SumManager::_instance->VerticleList_Up[i]->_numberValue, 0);
    }
    EXPECT_EQ(e->_numberLable->text, "0");
    // The element was red at 12, so Reset has to restore the colour as well as the number.
    EXPECT_FLOAT_EQ(e->_numberLable->color.r, normal.r);
}

TEST_F(BoardScene, TheCountUpTruncatesAndEndsOnTheScore) {
    struct Case {
        int from, to;
        float counter;
        int shown;
    };
    // The progress is capped at 1 and the result cut, not rounded: 30 to 60 at 0.35 is 40.5 and
    // shows 40, 0 to 10 at 0.99 shows 9, and 1.4 counts as 1.
    for (Case k : {Case{0, 10, 0.0f, 0}, Case{0, 10, 0.99f, 9}, Case{100, 120, 0.5f, 110}, Case{7, 8, 0.999f, 7},
                   Case{7, 8, 1.0f, 8}, Case{7, 8, 1.4f, 8}, Case{30, 60, 0.35f, 40}})
        EXPECT_EQ(HUD_Manager::CountUpValue(k.from, k.to, k.counter), k.shown)
            << k.from << "->" << k.to << " at " << k.counter;

    Boot();
    HUD_Manager& hud = *HUD_Manager::_instance;
    game().score = 5;
    // Adding 0 without animation brings the label into step with the score set by hand above.
    hud.UpdateScoreLabel(0, false);
    EXPECT_EQ(ScoreText(), "5");
    hud.UpdateScoreLabel(20, true);
    EXPECT_EQ(game().score, 25) << "the score itself grows at once";
    EXPECT_EQ(ScoreText(), "5") << "the label counts up";
    // 2.2 of progress per second at 60 frames a second: 28 frames.
    for (int frame = 1; frame <= 28; ++frame) {
        r().Step();
        const float counter = frame * (1.0f / 60) * 2.2f;
        // Frame 27 has a counter of 0.99 and shows 24 (5 + 19.8, cut); frame 28 passes 1, is
        // capped and shows 25.
        EXPECT_EQ(ScoreText(), std::to_string(static_cast<int>(5 + 20 * std::min(1.0f, counter)))) << frame;
    }
    EXPECT_EQ(ScoreText(), "25");
    // The flag must be down by the frame that reaches the score, or the label would still count as
    // moving.
    EXPECT_FALSE(hud.isStartIncrement);
}

TEST_F(BoardScene, ATilePlacedDuringACountUpIsTakenIntoIt) {
    Boot();
    HUD_Manager& hud = *HUD_Manager::_instance;
    game().score = 0;
    hud.UpdateScoreLabel(10, true);
    // Five frames give a counter of about 0.18, so the label is still near 1 of 10 when the next
    // points arrive.
    r().Step(5);
    hud.UpdateScoreLabel(1, false);
    EXPECT_EQ(ScoreText(), "11");
    // Half a second is 30 frames, more than the 28 a count-up takes, so a leftover one would have
    // overwritten the 11 by now.
    r().Wait(0.5f);
    EXPECT_EQ(ScoreText(), "11");
    // A second animated addition starts from the score the first reached.
    hud.UpdateScoreLabel(20, true);
    // tempScore holds the score the count-up starts from, here 10 + 1.
    EXPECT_EQ(hud.tempScore, 11);
    r().Wait(0.5f);
    EXPECT_EQ(ScoreText(), "31");
}

// Two animated additions arrive with no frame between them. The second starts counting from 40 +
// 10 = 50, while the score already stands at 60.
TEST_F(BoardScene, ARowAndAColumnInOneClearCountUpFromTheFirstLinesScore) {
    Boot();
    HUD_Manager& hud = *HUD_Manager::_instance;
    game().score = 40;
    hud.UpdateScoreLabel(0, false);
    hud.UpdateScoreLabel(10, true);  // the row
    hud.UpdateScoreLabel(10, true);  // the column, same multiplier
    EXPECT_EQ(game().score, 60);
    // One frame adds 10 * 0.037, which is cut away, so the label shows exactly the starting 50.
    r().Step();
    EXPECT_EQ(ScoreText(), "50") << "the label jumps to the first line's score";
    r().Wait(0.5f);
    EXPECT_EQ(ScoreText(), "60");
}

TEST_F(BoardScene, ResetShowsZeroAndTheStoredBest) {
    RunnerOptions o = support::Shortcuts();
    // The stored best goes into the options before Boot, so it is there when the game starts.
    o.prefs["BestScore"] = 321;
    Boot(o);
    // A score other than 0 makes the reset visible, and being below 321 it cannot pass for a new
    // best.
    game().score = 77;
    HUD_Manager::_instance->Reset();
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(ScoreText(), "0");
    EXPECT_EQ(BestText(), "321");
}

}  // namespace
}  // namespace zumlo::gametest
