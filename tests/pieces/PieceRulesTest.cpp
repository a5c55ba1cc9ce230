// Pure rules of the pieces: footprints, the number rule, the weighted draw and the number weights.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "model/Shapes.h"
#include "pieces/TileManager.h"
#include "platform/core/Random.h"

namespace zumlo {
namespace {

// Each test walks a table of inputs and expected results through functions that need no scene, so
// a failure points at a rule and not at the game around it. The footprint table comes first
// because the number rule follows from it: which tiles share a row or column depends on their
// cells. The draw tests seed the random generator before drawing, so a run can be repeated. The
// last test keeps one dealer across its calls, and their order matters.
TEST(ShapeFootprint, EveryKindCoversItsCellsInTileOrder) {
    struct Case {
        ShapeType type;
        std::vector<ShapeCell> cells;
        bool large;
    };
    // Cells are row and column offsets from tile 0 and may be negative: Shape_3_5 dropped at row
    // 2, column 2 covers (2,2), (3,2) and (2,1). The order counts too, since numbers are matched
    // to cells by index.
    const std::vector<Case> cases = {
        {ShapeType::Shape_1_1, {{0, 0}}, false},
        {ShapeType::Shape_2_1, {{0, 0}, {0, 1}}, false},
        {ShapeType::Shape_2_2, {{0, 0}, {1, 0}}, false},
        {ShapeType::Shape_3_1, {{0, 0}, {0, 1}, {0, 2}}, true},
        {ShapeType::Shape_3_2, {{0, 0}, {1, 0}, {2, 0}}, true},
        {ShapeType::Shape_3_3, {{0, 0}, {1, 0}, {1, 1}}, false},
        {ShapeType::Shape_3_4, {{0, 0}, {1, 0}, {1, -1}}, false},
        {ShapeType::Shape_3_5, {{0, 0}, {1, 0}, {0, -1}}, false},
        {ShapeType::Shape_3_6, {{0, 0}, {1, 0}, {0, 1}}, false},
        {ShapeType::Shape_4_1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(ShapeCells(c.type), c.cells);
        EXPECT_EQ(ShapeTileCount(c.type), static_cast<int>(c.cells.size()));
        EXPECT_EQ(IsLargeShape(c.type), c.large);
    }
    // Valid kinds run from 0 to 9, so 10 is the first value past the end and yields no cells.
    EXPECT_TRUE(ShapeCells(static_cast<ShapeType>(10)).empty());
    EXPECT_FALSE(IsValidShapeType(-1));
    EXPECT_FALSE(IsValidShapeType(10));
}

TEST(ShapeNumberRule, TilesSharingARowOrColumnStayBelowTen) {
    struct Case {
        ShapeType type;
        std::vector<int> numbers;
        bool allowed;
    };
    // A line may sum to 9 at most: {1, 2, 6} passes, {6, 2, 2} makes 10 and fails. The square's
    // tiles run round its edge, so each of its four refused sets breaks a different side, {5, 1,
    // 1, 5} the one from the last tile back to the first. Kind 42 has no cells, hence no line to
    // break.
    const std::vector<Case> cases = {
        {ShapeType::Shape_1_1, {6}, true},
        {ShapeType::Shape_2_1, {4, 5}, true},
        {ShapeType::Shape_2_1, {4, 6}, false},
        {ShapeType::Shape_2_2, {5, 5}, false},
        {ShapeType::Shape_3_1, {3, 3, 3}, true},
        {ShapeType::Shape_3_1, {3, 3, 4}, false},
        {ShapeType::Shape_3_2, {1, 2, 6}, true},
        {ShapeType::Shape_3_2, {6, 2, 2}, false},
        // Corner in tile 1: tiles 0 and 2 share neither row nor column.
        {ShapeType::Shape_3_3, {6, 3, 6}, true},
        {ShapeType::Shape_3_3, {6, 4, 1}, false},
        {ShapeType::Shape_3_4, {1, 4, 6}, false},
        // Corner in tile 0: tiles 1 and 2 may add up to more.
        {ShapeType::Shape_3_5, {3, 6, 6}, true},
        {ShapeType::Shape_3_5, {4, 1, 6}, false},
        {ShapeType::Shape_3_6, {4, 6, 1}, false},
        // Square: only the sides count, the diagonals may reach 10.
        {ShapeType::Shape_4_1, {6, 3, 6, 3}, true},
        {ShapeType::Shape_4_1, {3, 6, 3, 6}, true},
        {ShapeType::Shape_4_1, {5, 5, 1, 1}, false},
        {ShapeType::Shape_4_1, {1, 5, 5, 1}, false},
        {ShapeType::Shape_4_1, {1, 1, 5, 5}, false},
        {ShapeType::Shape_4_1, {5, 1, 1, 5}, false},
        {static_cast<ShapeType>(42), {6, 6}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " " << ::testing::PrintToString(c.numbers));
        EXPECT_EQ(ShapeNumbersAllowed(c.type, c.numbers), c.allowed);
    }
}

TEST(WeightedDraw, DeterministicWeights) {
    Random::Seed(7);
    const std::vector<std::pair<std::vector<float>, int>> cases = {
        {{0, 0, 1}, 2},
        {{0, 0, 0}, 2},  // nothing to draw: the last index
        {{3}, 0},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 9},
    };
    // Repeated because a single draw could hit the expected index by luck.
    for (const auto& [weights, expected] : cases)
        for (int i = 0; i < 200; ++i) ASSERT_EQ(TileManager::Choose(weights), expected);
}

TEST(WeightedDraw, FollowsWeightsThatNeedNotSumToOne) {
    Random::Seed(11);
    const std::vector<float> weights = {2, 0, 1, 1};  // total 4
    std::vector<int> counts(weights.size(), 0);
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<size_t>(TileManager::Choose(weights))];
    EXPECT_EQ(counts[1], 0) << "a weight of 0 is never drawn";
    // The share is 2 of 4. Over 40000 draws its standard deviation is 0.0025, so the tolerance
    // leaves six of them.
    EXPECT_NEAR(counts[0] / double(draws), 0.50, 0.015);
    EXPECT_NEAR(counts[2] / double(draws), 0.25, 0.015);
    EXPECT_NEAR(counts[3] / double(draws), 0.25, 0.015);
}

TEST(NumberWeights, LevelFollowsTheScoreAtTheDeal) {
    // The pairs sit on both sides of each threshold, 350 and 800.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {349, 0}, {350, 1}, {799, 1}, {800, 2}, {100000, 2}};
    for (auto [score, level] : cases) EXPECT_EQ(TileManager::LevelForScore(score), level) << score;
}

TEST(NumberWeights, SetDifficultyInstallsTheRowOfItsLevelOnly) {
    const std::vector<std::vector<float>> rows = {
        {0.22f, 0.21f, 0.21f, 0.16f, 0.10f, 0.10f},
        {0.20f, 0.22f, 0.21f, 0.15f, 0.12f, 0.10f},
        {0.19f, 0.20f, 0.20f, 0.17f, 0.12f, 0.12f},
    };
    TileManager dealer;
    for (int level = 0; level < 3; ++level) {
        dealer.SetDifficulty(level);
        EXPECT_EQ(dealer.number_probability, rows[static_cast<size_t>(level)]) << level;
        EXPECT_NEAR(std::accumulate(rows[level].begin(), rows[level].end(), 0.0f), 1.0f, 1e-5f);
    }
    // The loop above ended on level 2, so its row must still be installed. Clamping -1 to level 0
    // would show up here as rows[0].
    for (int bad : {3, -1}) {
        dealer.SetDifficulty(bad);
        EXPECT_EQ(dealer.number_probability, rows[2]) << "level " << bad << " changes nothing";
    }
}

}  // namespace
}  // namespace zumlo
