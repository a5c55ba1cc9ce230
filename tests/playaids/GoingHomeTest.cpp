// A shape that is not placed slides back to its slot; a finger let go where it pressed puts the shape back.
#include <gtest/gtest.h>

#include <cmath>

#include "support/SceneFixture.h"
#include "pieces/InputManager.h"

namespace zumlo::gametest {
namespace {

// Drags tray shapes with a simulated finger and checks where they end up: sliding back to the slot
// after a refused drop, put back when the finger stayed near its press point, or placed on the
// board. Each test starts from the position dealt in SetUp, then presses at the slot's UI
// position, moves, waits and releases. Distances from home are measured in the shape's local
// position, while the finger works in UI coordinates.
class GoingHomeTest : public SceneFixture {
protected:
    void SetUp() override {
        Boot();
        Play();
        Position(std::vector<std::vector<int>>(6, std::vector<int>(6, 0)), {{0, {4}}, {1, {1, 2}}}, 0);
        r().Wait(0.5f);
    }
    float DistanceHome(GameObject* shape) const {
        const Vec3 at = shape->transform.localPosition;
        return std::hypot(at.x - (-140.0f), at.y - (-220.0f));
    }
};

TEST_F(GoingHomeTest, ARefusedDropSlidesHomeEasedInAboutASixthOfASecond) {
    GameObject* shape = r().TrayShape(0);
    const Vec3 slot = r().UIPosition(shape);
    r().Press(slot.x, slot.y);
    r().Move(slot.x + 200, slot.y + 500);  // far above the board
    r().Wait(0.6f);
    r().Release(slot.x + 200, slot.y + 500);
    // Measured before the next step, so this is the distance the slide starts from; the 300 floor
    // keeps the later fractions meaningful.
    const float start = DistanceHome(shape);
    ASSERT_GT(start, 300.0f);
    std::vector<float> left;
    for (int frame = 0; frame < 12; ++frame) {
        r().Step();
        left.push_back(DistanceHome(shape));
    }
    EXPECT_GT(left[0], 1.0f) << "no jump";
    // Equality is allowed because the shape rests at 0 once home, as in the last frames of the
    // twelve.
    for (size_t i = 1; i < left.size(); ++i) EXPECT_LE(left[i], left[i - 1]) << "always nearer, frame " << i;
    EXPECT_LT(left[4], start * 0.3f) << "eased: most of the way in the first half";
    EXPECT_GT(left[6], 0.0f) << "still sliding at 0.12 s";
    // Index 9 is the tenth step, about 0.167 s at 60 steps a second, so a 0.15 s slide has ended;
    // index 6 is the seventh, about 0.117 s.
    EXPECT_EQ(left[9], 0.0f) << "home at 0.15 s";
    EXPECT_EQ(shape->transform.localPosition, Vec3(-140, -220, 0));
}

TEST_F(GoingHomeTest, ReleasedWhereItWasPressedPutsTheShapeBackHoweverLongItWasHeld) {
    GameObject* shape = r().TrayShape(0);
    auto* element = shape->GetComponent<ShapeElement>();
    const Vec3 slot = r().UIPosition(shape);
    struct Case {
        const char* name;
        float dx, dy, held;
    };
    // The wobble travels hypot(5, 6), about 7.8, just inside the radius of 8; the last case sits
    // exactly on it, so the limit is inclusive.
    for (const Case& c : {Case{"held a second", 0, 0, 1.0f}, Case{"a small wobble", -5, 6, 1.0f},
                          Case{"at the put-back radius", 0, 8, 0.5f}}) {
        SCOPED_TRACE(c.name);
        // The cases share one game, so each compares against its own snapshot and relies on the
        // previous put-back having changed nothing.
        const auto boardBefore = r().DumpState()["board"];
        const int scoreBefore = game().score;
        r().Press(slot.x, slot.y);
        r().Move(slot.x + c.dx, slot.y + c.dy);
        r().Wait(c.held);
        // The trap: the lift alone already holds the shape over a free cell of the bottom row.
        ASSERT_TRUE(element->CanPlace_shape());
        EXPECT_TRUE(r().DumpState()["preview"]["cells"].empty()) << "no preview for a put-back";
        r().Release(slot.x + c.dx, slot.y + c.dy);
        r().Wait(0.3f);
        EXPECT_EQ(r().DumpState()["board"], boardBefore);
        EXPECT_EQ(game().score, scoreBefore);
        // The same object must still be in the slot: neither used up nor replaced by a new deal.
        EXPECT_EQ(r().TrayShape(0), shape);
        EXPECT_EQ(shape->transform.localPosition, Vec3(-140, -220, 0));
    }
}

// Anything more than the put-back radius is a drag, however short, and lands where its preview showed.
TEST_F(GoingHomeTest, AShortDeliberateDragIsADrop) {
    // 9 is just past the put-back radius of 8.
    for (const float dy : {9.0f, 31.0f}) {
        SCOPED_TRACE(dy);
        // SetUp or the previous pass left a game running, so each distance gets a fresh one.
        runner.reset();
        Boot();
        Play();
        Position(Tiles({}), {{0, {1}}, {0, {2}}, {0, {3}}}, 0);
        r().Wait(0.5f);
        GameObject* shape = r().TrayShape(0);
        ASSERT_NE(shape, nullptr);
        const Vec3 slot = r().UIPosition(shape);
        r().Press(slot.x, slot.y);
        for (int i = 1; i <= 10; ++i) r().Move(slot.x, slot.y + dy * static_cast<float>(i) / 10);
        r().Wait(0.5f);
        // Read before the release, since the previewed cell is what the drop is checked against.
        const auto preview = r().DumpState()["preview"]["cells"];
        ASSERT_EQ(preview.size(), 1u);
        const int row = preview[0][0], col = preview[0][1];
        r().Release(slot.x, slot.y + dy);
        r().Step(2);
        EXPECT_TRUE(Occupied(row, col)) << row << "," << col;
        EXPECT_EQ(game().score, 1);
    }
}

TEST_F(GoingHomeTest, AFingerThatMovedStillDropsOnTheBottomRow) {
    GameObject* shape = r().TrayShape(0);
    const Vec3 slot = r().UIPosition(shape);
    r().Press(slot.x, slot.y);
    for (int i = 1; i <= 10; ++i) r().Move(slot.x, slot.y + 12.0f * static_cast<float>(i));
    // Back from 108 to 0, so the release is exactly at the press point; having travelled 120 away
    // is what makes it a drop.
    for (int i = 9; i >= 0; --i) r().Move(slot.x, slot.y + 12.0f * static_cast<float>(i));
    r().Wait(0.5f);
    const auto preview = r().DumpState()["preview"]["cells"];
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0][0], 0) << "the bottom row";
    const int row = preview[0][0], col = preview[0][1];
    r().Release(slot.x, slot.y);
    r().Step(2);
    EXPECT_TRUE(Occupied(row, col));
    EXPECT_EQ(game().score, 1);
}

}  // namespace
}  // namespace zumlo::gametest
