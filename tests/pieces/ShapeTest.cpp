// The ten shapes as dealt, carried and placed in the real scene.
#include <set>

#include "PiecesFixture.h"
#include "presentation/SaveManager.h"

namespace zumlo::testing {
namespace {

class EveryKind : public PiecesGame, public ::testing::WithParamInterface<int> {};

// Each kind lands on exactly its footprint, numbers in tile order, one point per tile, and hands the
// covered cells on; its root is gone half a second later.
TEST_P(EveryKind, LandsOnItsFootprintInTileOrder) {
    const auto type = static_cast<ShapeType>(GetParam());
    const auto& cells = ShapeCells(type);
    std::vector<int> numbers;
    for (size_t i = 0; i < cells.size(); ++i) numbers.push_back(static_cast<int>(i) + 1);  // no line reaches 10
    SetTray({{type, numbers}, {ShapeType::Shape_1_1, {1}}});

    GameObject* root = r().TrayShape(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag, "ShapeElement");
    EXPECT_EQ(root->GetComponent<ShapeElement>()->_shapeType, type);
    Ref<GameObject> shape(root);
    const int before = score();
    ASSERT_TRUE(r().Drag(0, 2, 2));

    int occupied = 0;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col) occupied += Occupied(row, col);
    EXPECT_EQ(occupied, static_cast<int>(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(ValueAt(2 + cells[i].row, 2 + cells[i].col), numbers[i]) << "tile " << i;
    EXPECT_EQ(score(), before + static_cast<int>(cells.size()));
    r().Wait(0.6f);
    EXPECT_FALSE(shape) << "the emptied shape is destroyed";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::Range(0, kShapeTypeCount));

TEST_F(PiecesGame, DealsHoldAtMostOneLargeKindAndObeyTheNumberRule) {
    // Weights that favour the large kinds make a second large kind in one deal likely if the rule broke.
    dealer().shape_probability = {0.2f, 0.2f, 0.2f, 5, 5, 0.2f, 0.2f, 0.2f, 0.2f, 5};
    std::set<int> seen;
    int dealsWithLarge = 0;
    for (int deal = 0; deal < 150; ++deal) {
        dealer().Reset();
        ASSERT_EQ(dealer().numberTileList.size(), 3u);
        int large = 0;
        for (int i = 0; i < 3; ++i) {
            GameObject* go = dealer().numberTileList[static_cast<size_t>(i)].get();
            auto* shape = go->GetComponent<ShapeElement>();
            seen.insert(static_cast<int>(shape->_shapeType));
            large += IsLargeShape(shape->_shapeType);
            ASSERT_EQ(shape->_numbers.size(), shape->_childs.size());
            EXPECT_TRUE(shape->CheckNumbers());
            for (size_t t = 0; t < shape->_numbers.size(); ++t) {
                EXPECT_GE(shape->_numbers[t], 1);
                EXPECT_LE(shape->_numbers[t], 6);
                EXPECT_EQ(shape->_childs[t]->_numberValue, shape->_numbers[t]);
                EXPECT_EQ(shape->_childs[t]->_numberLable->text, std::to_string(shape->_numbers[t]));
            }
        }
        ASSERT_LE(large, 1) << "deal " << deal;
        dealsWithLarge += large;
        r().Step();
    }
    EXPECT_GT(dealsWithLarge, 100) << "large kinds are still dealt";
    EXPECT_EQ(seen.size(), static_cast<size_t>(kShapeTypeCount));
}

TEST_F(PiecesGame, EachDealSlidesInOnceAndIsSaved) {
    r().Wait(0.1f);  // the opening deal's sound has played
    SaveManager::DeleteFile(SaveManager::kFolder, SaveManager::kFile);
    const size_t slides = Played(sounds().slideShape_Clip);
    dealer().Reset();
    r().Wait(0.1f);
    EXPECT_EQ(Played(sounds().slideShape_Clip), slides + 1);
    EXPECT_TRUE(r().DumpState()["saveFile"].get<bool>());
    EXPECT_EQ(r().DumpState()["tray"].size(), 3u);

    // A rebuilt tray neither sounds nor saves: its callers do that once for the whole tray.
    SaveManager::DeleteFile(SaveManager::kFolder, SaveManager::kFile);
    dealer().DeleteAllShapes();
    dealer().GenerateShape_OnLoad(0, 0, {1});
    r().Wait(0.1f);
    EXPECT_EQ(Played(sounds().slideShape_Clip), slides + 1);
    EXPECT_FALSE(r().DumpState()["saveFile"].get<bool>());
}

// Weight tables under which the redraws could never succeed still give a full, rule-abiding deal.
TEST_F(PiecesGame, HopelessWeightTablesStillDeal) {
    dealer().shape_probability = {0, 0, 0, 1, 1, 0, 0, 0, 0, 1};  // only large kinds have weight
    dealer().Reset();
    ASSERT_EQ(dealer().numberTileList.size(), 3u);
    int large = 0;
    for (auto& go : dealer().numberTileList) large += IsLargeShape(go->GetComponent<ShapeElement>()->_shapeType);
    EXPECT_EQ(large, 1);

    // Every number draw gives 6, so no pair can ever pass: the set falls back to ones.
    GameObject* go = Instantiate(dealer()._shapeElementTemplates[static_cast<int>(ShapeType::Shape_4_1)], nullptr);
    auto* square = go->GetComponent<ShapeElement>();
    dealer().number_probability = {0, 0, 0, 0, 0, 0};
    square->SetNumbers_Auto();
    EXPECT_TRUE(square->CheckNumbers());
    EXPECT_EQ(square->_numbers, (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(PiecesGame, DealUsesTheNumberWeightsOfTheScore) {
    for (auto [points, level] : std::vector<std::pair<int, int>>{{349, 0}, {350, 1}, {800, 2}}) {
        GameManager::_instance->score = points;
        dealer().Reset();
        EXPECT_EQ(dealer().number_probability, TileManager::NumberWeights(level)) << points;
    }
}

// Redrawing the whole set (not just one entry) keeps the draw fair: with the opening weights a pair's
// first number is 6 about 6.9% of the time; redrawing only the second number would give 10%.
TEST_F(PiecesGame, RejectedNumbersAreRedrawnAsAWholeSet) {
    dealer().SetDifficulty(0);
    GameObject* go = Instantiate(dealer()._shapeElementTemplates[static_cast<int>(ShapeType::Shape_2_1)], nullptr);
    auto* pair = go->GetComponent<ShapeElement>();
    int sixes = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        pair->SetNumbers_Auto();
        sixes += pair->_numbers[0] == 6;
    }
    EXPECT_NEAR(sixes / double(draws), 0.064 / 0.928, 0.01);
}

TEST_F(PiecesGame, LoadedShapesKeepTheirNumbersAndFillSlotsFromTheLeft) {
    dealer().DeleteAllShapes();
    dealer().GenerateShape_OnLoad(0, static_cast<int>(ShapeType::Shape_2_1), {5, 5});
    dealer().GenerateShape_OnLoad(1, static_cast<int>(ShapeType::Shape_3_1), {6, 6, 6, 9});
    ASSERT_EQ(dealer().numberTileList.size(), 2u);
    auto* first = dealer().numberTileList[0]->GetComponent<ShapeElement>();
    auto* second = dealer().numberTileList[1]->GetComponent<ShapeElement>();
    EXPECT_EQ(first->_numbers, (std::vector<int>{5, 5})) << "the number rule does not apply to a loaded shape";
    EXPECT_EQ(second->_numbers, (std::vector<int>{6, 6, 6})) << "extra numbers are ignored";
    EXPECT_EQ(first->initialPos, Vec3(-140, -220, 0));
    EXPECT_EQ(second->initialPos, Vec3(0, -220, 0));
    EXPECT_EQ(dealer().numberTileList[1]->transform.localPosition, Vec3(720, -220, 0));
    r().Wait(0.45f);
    EXPECT_NEAR(dealer().numberTileList[1]->transform.localPosition.x, 0, 0.01f);
}

TEST_F(PiecesGame, TurningAShapeKeepsItsNumbersUpright) {
    SetTray({{ShapeType::Shape_2_1, {1, 2}}});
    auto* shape = r().TrayShape(0)->GetComponent<ShapeElement>();
    shape->RotateShape();
    r().Step(2);
    shape->RotateShape();  // the first turn ends at once, the second starts from its end
    r().Wait(0.3f);
    EXPECT_EQ(shape->transform().localEulerAngles.z, 180);
    for (auto& tile : shape->_childs) EXPECT_EQ(tile->transform().localEulerAngles.z, -180);
    EXPECT_EQ(shape->_shapeType, ShapeType::Shape_2_1);
    EXPECT_EQ(shape->_numbers, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace zumlo::testing
