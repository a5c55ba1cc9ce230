// The texts and flashes of a clear, through the whole game.
#include <gtest/gtest.h>

#include "game/ClearPopups.h"
#include "game/SceneFixture.h"
#include "platform/physics/BoxCollider.h"

namespace zumlo::gametest {
namespace {

// Plays clearing moves in the booted game and looks at the texts and flashes they bring up. One
// test collects the sequence of texts over a whole move and compares it with the expected points
// and multipliers; the other follows a single text and its flash from appearing to being switched
// off. Both set the board with Position and then step the frames themselves, since a text is gone
// in under a second.
class ClearPopupsTest : public SceneFixture {
protected:
    std::vector<std::string> Popups() { return r().DumpState()["popups"].get<std::vector<std::string>>(); }
    // The texts seen over the whole move, each once, in the order they came.
    std::vector<std::string> PlayAndWatch(int slot, int row, int col) {
        std::vector<std::string> seen;
        r().Drag(slot, row, col, false);
        // At most 300 frames, five seconds at 60 a second, so a move that never settles ends in a
        // failed comparison and not in a hang.
        for (int frame = 0; frame < 60 * 5; ++frame) {
            r().Step();
            // A text stays up for many frames; comparing with the last one seen keeps it to a
            // single entry.
            for (const std::string& t : Popups())
                if (seen.empty() || seen.back() != t) seen.push_back(t);
            // Both conditions are needed: a gap between two texts of a chain must not end the
            // watch while input is still locked.
            if (r().InputAllowed() && Popups().empty()) break;
        }
        return seen;
    }
};

TEST_F(ClearPopupsTest, TextsCarryThePointsAndTheChainsMultiplier) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> board;  // top row first
        Shape shape;
        int row, col;
        std::vector<std::string> texts;
    };
    // Each line is worth 10 and step n of a chain multiplies by n. In the second case 4 + 6 fills
    // the row and 4 + 4 + 2 the column in one event, hence 20 without a multiplier. In the chain,
    // column 5 holds 13 and loses 3, then row 4 holds 12 and loses 2.
    const std::vector<Case> cases = {
        {"one line",
         {{0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 1, 2},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0}},
         {1, {3, 4}},
         2,
         0,
         {"+10"}},
        {"a row and a column through one tile",
         {{4, 0, 0, 0, 0, 0},
          {2, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 6, 0, 0}},
         {0, {4}},
         0,
         0,
         {"+20"}},
        // Row 0 clears; that takes a 3 off column 5, which then holds 10 and clears; that takes the 2 off
        // row 4, which then sums to 10 and clears as the third event.
        {"a three-step chain",
         {{0, 0, 0, 0, 0, 0},
          {1, 1, 1, 3, 4, 2},
          {0, 0, 0, 0, 0, 5},
          {0, 0, 0, 0, 0, 1},
          {0, 0, 0, 0, 0, 2},
          {0, 0, 0, 1, 3, 3}},
         {0, {3}},
         0,
         0,
         {"+10", "+20 x2", "+30 x3"}},
    };
    Boot();
    Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spare single in slot 1 keeps the tray from running empty, so the move does not also
        // bring a new deal.
        Position(c.board, {c.shape, {0, {1}}}, 0);
        r().Wait(1.5f);
        ASSERT_TRUE(r().InputAllowed());
        EXPECT_EQ(PlayAndWatch(0, c.row, c.col), c.texts);
    }
}

TEST_F(ClearPopupsTest, ATextRisesFadesAndIsGoneWithoutTakingTouches) {
    Boot();
    Play();
    Position({{0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 1, 2},
              {0, 0, 0, 0, 0, 0},
              {0, 0, 0, 0, 0, 0}},
             {{1, {3, 4}}, {0, {1}}}, 0);
    ASSERT_TRUE(r().Drag(0, 2, 0, false));
    r().Step();
    ClearPopups& popups = *ClearPopups::_instance;
    Label* text = nullptr;
    // The lists also hold objects that are switched off, so the one in use is found by being
    // active.
    for (Label* l : popups._texts)
        if (l->gameObject()->activeInHierarchy()) text = l;
    ASSERT_NE(text, nullptr);
    Sprite* flash = nullptr;
    for (Sprite* s : popups._flashes)
        if (s->gameObject()->activeInHierarchy()) flash = s;
    ASSERT_NE(flash, nullptr) << "a flash along the cleared row";
    // A cell is 64 wide, so the flash must span more than five of the six cells.
    EXPECT_GT(flash->width, 5 * 64.0f);
    EXPECT_EQ(text->gameObject()->GetComponentInChildren<BoxCollider>(), nullptr);
    const float y0 = text->transform().localPosition.y;
    r().Wait(0.4f);
    EXPECT_GT(text->transform().localPosition.y, y0 + 30) << "rises";
    EXPECT_LT(text->alpha(), 1.0f) << "fades";
    r().Wait(0.5f);
    EXPECT_TRUE(Popups().empty()) << "gone after about 0.8 s";
    EXPECT_FALSE(flash->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace zumlo::gametest
