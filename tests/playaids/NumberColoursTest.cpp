// The "Number colours" setting: off by default, one readable colour per number in every theme when on.
#include <gtest/gtest.h>

#include <set>

#include "support/GameSupport.h"
#include "game/SceneFixture.h"
#include "pieces/DropPreview.h"
#include "presentation/Color_Handler.h"
#include "presentation/NumberColours.h"

namespace zumlo::gametest {
namespace {

// Reads colours from the live tile objects after real taps and moves, so the tests check what the
// game applied to its tiles as well as the palette tables.
class NumberColoursTest : public SceneFixture {
protected:
    Color32 Body(const TileElement* t) const { return t->_transformSprite->color.To32(); }
    // Collects the tiles on the board, then those of the shapes in the tray, passing over empty
    // cells and empty tray slots. The pointers are borrowed from the game's own objects, so
    // callers gather them afresh for each check.
    std::vector<TileElement*> TilesInPlay() const {
        std::vector<TileElement*> out;
        for (auto& row : GridManager::GridArray)
            for (GridElement* c : row)
                if (TileElement* t = c->_NumberTile.get()) out.push_back(t);
        for (auto& ref : TileManager::_instance->numberTileList)
            if (ref)
                for (auto& t : ref->GetComponent<ShapeElement>()->_childs) out.push_back(t.get());
        return out;
    }
    std::string Value() { return r().ctx().Named("NumberColoursValue")->GetComponent<Label>()->text; }
};

TEST_F(NumberColoursTest, EveryThemesPaletteIsReadableAndTellsTheNumbersApart) {
    Boot();
    const auto& palettes = NumberColours::_instance->_palettes;
    // The loop below indexes 15 themes, so a shorter list has to stop the test here.
    ASSERT_GE(palettes.size(), 15u);
    for (size_t theme = 0; theme < 15; ++theme) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        std::set<std::tuple<int, int, int>> tiles;
        for (const auto& p : palettes[theme]) {
            EXPECT_GE(NumberColours::Contrast(p.text, p.tile), 4.5);
            EXPECT_EQ(p.tile.a, 255);
            tiles.insert({p.tile.r, p.tile.g, p.tile.b});
        }
        // Equal colours merge in the set: if two of six numbers shared one, the size would be 5.
        EXPECT_EQ(tiles.size(), 6u);
    }
}

TEST_F(NumberColoursTest, OffByDefaultThenEveryTileTakesItsNumbersColour) {
    Boot();
    Play();
    // The board holds 1 to 5 and the tray adds 6, 1 and 2, so every number from 1 to 6 is on some
    // tile and both places are covered.
    Position({{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
              {1, 2, 3, 4, 5, 0}},
             {{1, {6, 1}}, {0, {2}}}, 0);
    const Color32 themeTile = Color_Handler::_instance->_tileColors[0];
    for (TileElement* t : TilesInPlay()) EXPECT_EQ(Body(t), themeTile) << "the themes' look by default";
    EXPECT_FALSE(NumberColours::Enabled());

    r().Tap("Pause");
    r().Wait(0.6f);
    r().Tap("Home");
    r().Wait(0.6f);
    ASSERT_TRUE(r().Tap("Settings"));
    r().Wait(0.6f);
    EXPECT_EQ(Value(), "Off");
    ASSERT_TRUE(r().Tap("NumberColours"));
    r().Step();
    EXPECT_EQ(Value(), "On");
    EXPECT_TRUE(NumberColours::Enabled());
    const auto& palette = NumberColours::_instance->_palettes[0];
    for (TileElement* t : TilesInPlay()) {
        // Numbers start at 1 and palette entries at 0, so a 6 takes entry 5.
        EXPECT_EQ(Body(t), palette[t->_numberValue - 1].tile) << t->_numberValue;
        EXPECT_EQ(t->_numberLable->color.To32(), palette[t->_numberValue - 1].text) << t->_numberValue;
    }
    // A theme change keeps the numbers' colours, from that theme's palette.
    Color_Handler::_instance->ChangeTheme();
    // Read after the change, because the tile checks here and after switching off both need the
    // new theme's index.
    const int theme = PrefKeys::GetCurrentTheme();
    for (TileElement* t : TilesInPlay())
        EXPECT_EQ(Body(t), NumberColours::_instance->_palettes[theme][t->_numberValue - 1].tile);

    ASSERT_TRUE(r().Tap("NumberColours"));
    r().Step();
    EXPECT_EQ(Value(), "Off");
    // Switching off must give the current theme's tile colour, not the one the game started with.
    for (TileElement* t : TilesInPlay()) EXPECT_EQ(Body(t), Color_Handler::_instance->_tileColors[theme]);
}

// Stored as on from an earlier run: dealt tiles and the drop preview show the numbers' colours.
TEST_F(NumberColoursTest, KeptOnAcrossRunsAndFollowedByTheDropPreview) {
    RunnerOptions options = support::Shortcuts();
    // Set before the boot, so the setting is on without a visit to the settings screen.
    options.prefs = {{NumberColours::kPrefKey, 1}};
    Boot(options);
    Play();
    Position(std::vector<std::vector<int>>(6, std::vector<int>(6, 0)), {{1, {6, 1}}}, 0);
    const auto& palette = NumberColours::_instance->_palettes[0];
    auto& tiles = r().TrayShape(0)->GetComponent<ShapeElement>()->_childs;
    // The shape was dealt as {6, 1}: its first tile uses entry 5 and its second entry 0.
    EXPECT_EQ(Body(tiles[0].get()), palette[5].tile);
    EXPECT_EQ(Body(tiles[1].get()), palette[0].tile);
    // The shape stays held after this call, so the preview can be examined before the release at
    // the end.
    ASSERT_TRUE(r().CarryTo(0, 3, 1));
    r().Step(15);
    ASSERT_EQ(DropPreview::_instance->cells.size(), 2u);
    EXPECT_EQ(DropPreview::_instance->_cellMarks[0]->color.To32().r, palette[5].tile.r);
    EXPECT_EQ(DropPreview::_instance->_cellMarks[1]->color.To32().g, palette[0].tile.g);
    r().Release(r().pointerX(), r().pointerY());
}

}  // namespace
}  // namespace zumlo::gametest
