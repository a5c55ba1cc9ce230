// A tile's own timelines: the two ways of vanishing, the clear flash colour and turning.
#include "PiecesFixture.h"
#include "presentation/Color_Handler.h"
#include "platform/storage/PrefKeys.h"

namespace zumlo::testing {
namespace {

// Starts one timeline per tile, advances the game clock with Wait or Step, and samples label,
// scale, position, alpha, colour or angle at moments inside and after it. NewTile gives each test
// a fresh tile on the board. Where the tile destroys itself, the test holds its object in a Ref,
// which turns false once the object is gone, so the end can be checked without a dangling pointer.
class TileTimelines : public PiecesGame {
protected:
    TileElement* NewTile(int number) {
        GameObject* go = Instantiate(dealer()._TileElementTemplate, r().ctx().board);
        auto* tile = go->GetComponent<TileElement>();
        tile->SetNumberOnTile(number);
        r().Step();
        return tile;
    }
};

TEST_F(TileTimelines, VanishingByScaleShowsTenThenShrinks) {
    TileElement* tile = NewTile(4);
    Ref<GameObject> go(tile->gameObject());
    tile->DestroyTile_byScale();
    EXPECT_EQ(tile->_numberLable->text, "10");
    r().Wait(0.2f);
    EXPECT_EQ(go->transform.localScale.x, 1.0f) << "full size for a quarter second";
    // The waits add up: 0.2 falls in the hold, 0.5 in the shrink and 0.65 just past the end at
    // 0.6.
    r().Wait(0.3f);
    ASSERT_TRUE(go);
    EXPECT_LT(go->transform.localScale.x, 0.5f);
    r().Wait(0.15f);
    EXPECT_FALSE(go) << "gone 0.6 after the call";
}

TEST_F(TileTimelines, VanishingByPositionFliesToTheTargetAndFadesTheNumber) {
    TileElement* tile = NewTile(3);
    Ref<GameObject> go(tile->gameObject());
    tile->DestroyTile_byPos({64, 20, 0});
    r().Wait(0.31f);
    ASSERT_TRUE(go);
    EXPECT_NEAR(go->transform.localPosition.x, 64, 0.01f);
    EXPECT_NEAR(tile->_numberLable->alpha(), 0, 0.01f) << "the number fades, the square does not";
    EXPECT_NEAR(tile->_transformSprite->alpha(), 1, 0.01f);
    r().Wait(0.06f);
    EXPECT_FALSE(go);
}

TEST_F(TileTimelines, FadedNumberComesBackAsTen) {
    TileElement* tile = NewTile(2);
    tile->SetTweenAlpha(1, 0, 0.2f);
    tile->ResetAlpha();
    r().Wait(0.25f);
    EXPECT_EQ(tile->_numberLable->text, "2");
    r().Wait(0.3f);
    EXPECT_EQ(tile->_numberLable->text, "10");
    EXPECT_NEAR(tile->_numberLable->alpha(), 1, 0.01f);
}

TEST_F(TileTimelines, ClearFlashReadsTheThemeAtEachCall) {
    ASSERT_NE(Color_Handler::_instance, nullptr);
    const auto& flash = Color_Handler::_instance->_CombineColors;
    ASSERT_GE(flash.size(), 3u);
    // Theme 2 comes before 0 so that a colour remembered from the first call would fail the second
    // pass.
    for (int theme : {2, 0}) {
        TileElement* tile = NewTile(5);
        PrefKeys::SetCurrentTheme(theme);
        tile->changeDestroyColor();
        r().Wait(0.15f);
        EXPECT_EQ(tile->_transformSprite->color.To32(), flash[static_cast<size_t>(theme)]) << theme;
    }
}

TEST_F(TileTimelines, SecondTurnStartsFromTheEndOfTheFirst) {
    TileElement* tile = NewTile(1);
    tile->RotateTile();
    r().Step(2);
    // Asked only two frames after the first turn. The angle must still end at two full quarter
    // turns, -180, and not at a quarter turn from wherever the tile had got to.
    tile->RotateTile();
    r().Wait(0.3f);
    EXPECT_EQ(tile->transform().localEulerAngles.z, -180);
}

}  // namespace
}  // namespace zumlo::testing
