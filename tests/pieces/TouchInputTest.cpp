// Picking, carrying and dropping shapes in the real scene.
#include "PiecesFixture.h"
#include "presentation/Settings_Handler.h"

namespace zumlo::testing {
namespace {

// Plays moves in the real scene with press, move and release, and checks the shape, board, tray,
// score and sounds afterwards. SetTray fixes the shapes on offer. Drag then makes a whole move,
// while CarryTo leaves the finger down so that a test can look at or change the state before it
// calls Release. A shape lands only when each of its tiles has a free cell; otherwise it slides
// back to its slot and the board stays as it was.
void SetControl(ControlType type) {
    ASSERT_NE(Settings_Handler::_instance, nullptr);
    Settings_Handler::_instance->controlType = type;
}

// The same test body runs once per ControlType; only the expected lift differs, and the body picks
// it from GetParam().
class CarryStyle : public PiecesGame, public ::testing::WithParamInterface<ControlType> {};

TEST_P(CarryStyle, ShapeFollowsTheFingerAndLandsWhereDropped) {
    SetControl(GetParam());
    SetTray({{ShapeType::Shape_1_1, {3}}, {ShapeType::Shape_2_1, {1, 2}}});
    GameObject* shape = r().TrayShape(1);
    ASSERT_NE(shape, nullptr);
    const Vec3 slot = r().UIPosition(shape);
    r().Press(slot.x, slot.y);
    EXPECT_EQ(shape->transform.localPosition.x, 0) << "nothing moves on the press";
    auto& tiles = shape->GetComponent<ShapeElement>()->_childs;
    for (auto& tile : tiles) EXPECT_GE(tile->_transformSprite->depth, 30) << "carried tiles draw above the board";

    // Hold the finger at two heights right of the board: the lift is fixed in one style and grows with
    // the rise in the other.
    for (float fingerY : {-220.0f, 0.0f}) {
        r().Move(235, fingerY);
        // Long enough for the shape to settle before it is compared. With the finger at 0 it rests
        // at 80 in the Normal style and at 100 + 0.5 * 220 = 210 in the other; with the finger at
        // -220 the lifts are 80 and 100.
        r().Wait(1.5f);
        const Vec3 at = shape->transform.localPosition;
        const float lift = GetParam() == ControlType::Normal ? 80.0f : 100.0f + 0.5f * (fingerY - (-220.0f));
        EXPECT_NEAR(at.x, 235, 1.0f) << fingerY;
        EXPECT_NEAR(at.y, fingerY + lift, 1.0f) << fingerY;
        EXPECT_NEAR(at.z, -100, 1e-3f);
    }
    r().Release(235, 0);
    r().Wait(0.2f);  // the slide home
    EXPECT_EQ(shape->transform.localPosition, Vec3(0, -220, 0)) << "not over the board: back to the slot";
    for (auto& tile : tiles) EXPECT_EQ(tile->_transformSprite->depth, TileElement::kDepthSprite);

    const int before = score();
    // Slot 1 goes to row 3, column 2, so its two tiles take (3,2) and (3,3). Their sum of 3
    // completes no line, which keeps the score at one point per tile.
    ASSERT_TRUE(r().Drag(1, 3, 2));
    EXPECT_EQ(ValueAt(3, 2), 1);
    EXPECT_EQ(ValueAt(3, 3), 2);
    EXPECT_EQ(score(), before + 2) << "one point per tile";
    EXPECT_EQ(dealer().numberTileList.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothStyles, CarryStyle, ::testing::Values(ControlType::Normal, ControlType::Extensive),
                         [](const auto& info) { return info.param == ControlType::Normal ? "Normal" : "Extensive"; });

// Drops that must send the shape back to its slot with the error sound, the board untouched.
TEST_F(PiecesGame, RefusedDropsReturnTheShapeToItsSlot) {
    struct Case {
        const char* name;
        std::function<Vec3(PiecesGame&)> carry;  // picks slot 0 up and leaves the finger somewhere
    };
    // Each entry gets the shape into a state where the drop must fail and returns the finger
    // position, because the shared code below releases at exactly that point.
    const std::vector<Case> cases = {
        {"over an occupied cell", [](PiecesGame& g) { return g.CarryTo(0, 2, 1); }},  // tile 1 would cover (2,2)
        {"off the board",
         [](PiecesGame& g) {
             // Goes over the board first and only then up to 420, so the refusal has to come from
             // where the shape is at the release, not from where it has been.
             Vec3 f = g.CarryTo(0, 2, 1);
             g.r().Move(f.x, 420);
             g.r().Wait(0.5f);
             return Vec3{f.x, 420, 0};
         }},
        {"before the pick-up growth ends",
         [](PiecesGame& g) {
             GameObject* s = g.r().TrayShape(0);
             Vec3 f = g.r().UIPosition(s);
             g.r().Press(f.x, f.y);
             // Three frames are too few for the shape to grow from its tray scale of 0.6 to full
             // size, so the release comes in the middle of the growth.
             g.r().Step(3);
             return f;
         }},
        {"while input is locked",
         [](PiecesGame& g) {
             // The lock stops the drop but not the carry. It stays set after this case, which is
             // why the loop sets the flag back to true for each case.
             g.input().canTakeInput = false;
             Vec3 f = g.CarryTo(0, 4, 1);
             EXPECT_EQ(g.r().TrayShape(0)->transform.localScale.x, 1.0f) << "carrying still works while locked";
             return f;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetTray({{ShapeType::Shape_2_1, {1, 2}}, {ShapeType::Shape_1_1, {4}}});
        // The board carries over from case to case, so only the first pass needs to put the 4 on
        // (2,2).
        if (!Occupied(2, 2)) {
            ASSERT_TRUE(r().Drag(1, 2, 2));
        }
        // The drag above uses up slot 1, so the tray is set again; the check for two remaining
        // shapes relies on it.
        SetTray({{ShapeType::Shape_2_1, {1, 2}}, {ShapeType::Shape_1_1, {4}}});
        input().canTakeInput = true;
        GameObject* shape = r().TrayShape(0);
        const int scoreBefore = score();
        // Sounds are counted over the whole run, so the test compares with the count before the
        // drop.
        const size_t errorsBefore = Played(sounds().placeError_Clip);

        const Vec3 finger = c.carry(*this);
        r().Release(finger.x, finger.y);
        r().Wait(0.2f);  // the slide home

        EXPECT_EQ(shape->transform.localPosition, Vec3(-140, -220, 0));
        EXPECT_EQ(Played(sounds().placeError_Clip), errorsBefore + 1);
        EXPECT_EQ(score(), scoreBefore);
        EXPECT_EQ(dealer().numberTileList.size(), 2u);
        // (2,1) and (4,1) are the free cells aimed at by the first tile. A shape placed only in
        // part would show up here.
        EXPECT_FALSE(Occupied(2, 1));
        EXPECT_FALSE(Occupied(4, 1));
        // The shrink is given 0.3 s from the release, longer than the slide. The shape carries the
        // 0.6 and its tiles stay at 1, since scaling both would make them smaller than tray size.
        r().Wait(0.1f);
        EXPECT_NEAR(shape->transform.localScale.x, 0.6f, 1e-4f) << "shrinks back to tray size";
        for (auto& tile : shape->GetComponent<ShapeElement>()->_childs)
            EXPECT_NEAR(tile->transform().localScale.x, 1.0f, 1e-4f);
    }
}

TEST_F(PiecesGame, EveryTileIsTestedEvenAfterOneFails) {
    SetTray({{ShapeType::Shape_1_1, {4}}, {ShapeType::Shape_2_1, {1, 2}}});
    ASSERT_TRUE(r().Drag(0, 2, 2));
    // Tile 0 over the occupied cell, tile 1 over a free one: tile 1 still records its cell.
    const Vec3 finger = CarryTo(1, 2, 2);
    auto* shape = r().TrayShape(1)->GetComponent<ShapeElement>();
    // Stopping at the first failing tile would also return false, but tile 1 would then have no
    // recorded cell for the next check.
    EXPECT_FALSE(shape->CanPlace_shape());
    EXPECT_EQ(shape->_childs[1]->lastHitObj(), Cell(2, 3)->gameObject());
    r().Release(finger.x, finger.y);
    r().Step();
    // Recording a cell is not placing: the refused drop leaves (2,3) empty although tile 1 had
    // chosen it.
    EXPECT_EQ(ValueAt(2, 3), 0);
}

TEST_F(PiecesGame, PressOutsideAShapePicksNothing) {
    SetTray({{ShapeType::Shape_1_1, {4}}});
    ASSERT_TRUE(r().Drag(0, 0, 0));
    const size_t pickups = Played(sounds().pickUp_Clip);
    const size_t errors = Played(sounds().placeError_Clip);
    // A tile already placed, a free cell, and a point 110 below the row of slots. The move after
    // each press would drag along anything picked by mistake.
    for (Vec3 at : {r().CellUIPosition(0, 0), r().CellUIPosition(3, 3), Vec3{230, -330, 0}}) {
        r().Press(at.x, at.y);
        r().Move(at.x + 40, at.y + 40);
        r().Release(at.x + 40, at.y + 40);
        r().Step();
    }
    EXPECT_FALSE(input()._SelectedObj);
    EXPECT_EQ(Played(sounds().pickUp_Clip), pickups);
    EXPECT_EQ(Played(sounds().placeError_Clip), errors);
}

TEST_F(PiecesGame, ThirdPlacementDealsThreeNewShapes) {
    // The three singles go to cells that share no row or column, so no line can reach 10 and
    // disturb the deal.
    SetTray({{ShapeType::Shape_1_1, {1}}, {ShapeType::Shape_1_1, {2}}, {ShapeType::Shape_1_1, {3}}});
    ASSERT_TRUE(r().Drag(0, 0, 0));
    ASSERT_TRUE(r().Drag(1, 2, 2));
    EXPECT_EQ(dealer().numberTileList.size(), 1u) << "no deal before the tray is empty";

    const size_t slides = Played(sounds().slideShape_Clip);
    const Vec3 finger = CarryTo(2, 4, 4);
    r().Release(finger.x, finger.y);
    // One frame only, so that the new shapes are caught near the start of their slide, more than
    // 600 to the right of their slots at -140, 0 and 140.
    r().Step();
    ASSERT_EQ(dealer().numberTileList.size(), 3u);
    int large = 0;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = dealer().numberTileList[static_cast<size_t>(i)].get();
        ASSERT_NE(go, nullptr);
        auto* shape = go->GetComponent<ShapeElement>();
        EXPECT_EQ(shape->initialPos, Vec3(140.0f * i - 140, -240, 0));
        EXPECT_GT(go->transform.localPosition.x, 140.0f * i - 140 + 600) << "starts far right of its slot";
        EXPECT_EQ(go->transform.localScale, Vec3(0.6f, 0.6f, 0.6f));
        large += IsLargeShape(shape->_shapeType);
    }
    EXPECT_LE(large, 1);
    r().Wait(0.5f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(dealer().numberTileList[static_cast<size_t>(i)]->transform.localPosition.x, 140.0f * i - 140,
                    0.01f);
    EXPECT_EQ(ValueAt(4, 4), 3);

    // The new deal's slide sound comes before the landing shape's place sound.
    const auto& played = r().backend().playedSounds();
    // Starting at -1 makes a missing sound fail: without a slide the first check fails, and
    // without a place sound the second does.
    double slideAt = -1, placeAt = -1;
    size_t seenSlides = 0;
    for (auto& s : played) {
        // Skips the slides heard before this move and takes the first new one. The place time is
        // simply overwritten, so it ends as that of the last placement.
        if (s.clip == sounds().slideShape_Clip->name && ++seenSlides == slides + 1) slideAt = s.time;
        if (s.clip == sounds().placeShape_Clip->name) placeAt = s.time;
    }
    ASSERT_GE(slideAt, 0);
    EXPECT_LE(slideAt, placeAt);
}

}  // namespace
}  // namespace zumlo::testing
