/*
 * Checks the colours of the themes and screens: whether they read against each other, which theme
 * follows which, and whether a change reaches the widgets. Channel, Luminance and Contrast turn
 * two colours into one ratio, which the readability tests hold to a minimum. The other tests
 * mostly start a game, let it set up, change the theme by a tap, a direct call or a stored
 * preference, and compare widget colours with the Color_Handler tables. Those tables are indexed
 * by theme number, not by place in the cycle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Helpers.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileElement.h"
#include "pieces/TileManager.h"
#include "platform/ui/Widget.h"
#include "presentation/Color_Handler.h"
#include "scene/SceneValues.h"
#include "services/Custom_IDN.h"

namespace zumlo {
namespace {

using screens_test::Options;

// Turns an 8-bit sRGB channel into linear light, 0 to 1. Values up to 10 take the straight part
// (10 / 255 = 0.0392, giving about 0.0030), 11 and up the power curve.
double Channel(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Relative luminance as WCAG defines it: the weights sum to 1, so black is 0 and white 1. Alpha is
// ignored.
double Luminance(Color32 c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
// WCAG contrast ratio, from 1 for equal luminance to 1.05 / 0.05 = 21 for white on black. The swap
// puts the lighter colour on top, so the order of the arguments does not matter.
double Contrast(Color32 a, Color32 b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

Color32 Rgba(const Color& c) { return c.To32(); }

TEST(Themes, EveryThemeIsReadableAndDistinct) {
    GameRunner r(Options());
    r.Step();
    Color_Handler* h = Color_Handler::_instance;
    ASSERT_NE(h, nullptr);
    for (auto* table : {&h->_BackGroundColors, &h->_gridColors, &h->_tileColors, &h->_textColors, &h->_CombineColors})
        EXPECT_GE(table->size(), 15u);

    std::set<std::tuple<int, int, int>> backgrounds, tiles;
    for (int n = 0; n < 15; ++n) {
        SCOPED_TRACE("theme " + std::to_string(n));
        const Color32 bg = h->_BackGroundColors[n], grid = h->_gridColors[n], tile = h->_tileColors[n],
                      text = h->_textColors[n];
        // The number on a tile is body text; the score label (tile colour) sits on the background.
        EXPECT_GE(Contrast(text, tile), 4.5);
        EXPECT_GE(Contrast(tile, bg), 3.0);
        EXPECT_GE(Contrast(tile, grid), 3.0);
        EXPECT_GT(Contrast(grid, bg), 1.1);  // the board shows against the background
        // Contrast ignores alpha, so its ratios describe what is seen only if the colours are
        // opaque.
        for (Color32 c : {bg, grid, tile, text, h->_CombineColors[n]}) EXPECT_EQ(c.a, 255);
        backgrounds.insert({bg.r, bg.g, bg.b});
        tiles.insert({tile.r, tile.g, tile.b});
    }
    EXPECT_EQ(backgrounds.size(), 15u);
    EXPECT_EQ(tiles.size(), 15u);
}

// The screens' own cards, buttons and rows keep one set of colours under every theme; they must read.
TEST(ScreenColours, TextAndIconsReadOnWhatTheySitOn) {
    SceneValues v;
    v.LoadDirectory(std::string(ZUMLO_RESOURCES_DIR) + "/scene");
    // Stands for an absent key: colour() reports a failure naming the key when it gets this value
    // back, and the test goes on with the remaining pairs.
    const Color32 missing{1, 2, 3, 4};
    auto colour = [&](const char* key) {
        const Color32 c = v.Colour("screens", key, missing);
        EXPECT_NE(c, missing) << key << " is missing from screens.json";
        return c;
    };
    struct Pair {
        const char *front, *back;
        double least;  // 4.5 for text, 3 for icons and large numbers
    };
    for (Pair p : std::vector<Pair>{{"cardTextColour", "cardColour", 4.5},
                                    {"cardSubtleColour", "cardColour", 4.5},
                                    {"accentTextColour", "cardColour", 3.0},
                                    {"primaryIconColour", "primaryColour", 3.0},
                                    {"secondaryIconColour", "secondaryColour", 3.0},
                                    {"secondaryIconColour", "onCardColour", 3.0},
                                    {"secondaryIconColour", "onCardPressedColour", 3.0},
                                    {"rowTextColour", "rowColour", 4.5},
                                    {"rowTextColour", "rowPressedColour", 4.5},
                                    {"rowValueColour", "rowColour", 4.5},
                                    {"settingsTitleColour", "settingsBackgroundColour", 4.5},
                                    {"strikeColour", "rowColour", 3.0}})
        EXPECT_GE(Contrast(colour(p.front), colour(p.back)), p.least) << p.front << " on " << p.back;
    const Color32 letters = colour("titleTextColour");
    for (Color32 tile : v.Colours("screens", "titleTileColours", {}, 5)) EXPECT_GE(Contrast(letters, tile), 4.5);
}

TEST(Themes, NextThemeFollowsTheCycle) {
    const auto& cycle = Color_Handler::ThemeCycle();
    // Themes 1, 4, 5, 6 and 9 have table entries but no place in the cycle, so the button does not
    // lead to them; a stored preference can still name one.
    ASSERT_EQ(cycle, (std::vector<int>{0, 14, 3, 13, 11, 12, 2, 8, 7, 10}));
    struct Case {
        int stored, next;
    };
    // The first ten rows walk the cycle, with 10 wrapping to 0. The last four values are not in
    // it, be they ordinary theme numbers (5, 1) or nonsense (-1, 99), and lead to 0.
    for (Case c : std::vector<Case>{{0, 14},
                                    {14, 3},
                                    {3, 13},
                                    {13, 11},
                                    {11, 12},
                                    {12, 2},
                                    {2, 8},
                                    {8, 7},
                                    {7, 10},
                                    {10, 0},
                                    {5, 0},
                                    {1, 0},
                                    {-1, 0},
                                    {99, 0}})
        EXPECT_EQ(Color_Handler::NextTheme(c.stored, cycle), c.next) << "from " << c.stored;
}

TEST(Themes, MenuThemeButtonCyclesAndStoresAndKeepsTheMenuOpen) {
    GameRunner r(Options());
    r.Step(3);
    GameObject* menu = r.ctx().Named("MainMenu");
    std::vector<int> seen;
    // Ten taps are one full round, so from theme 0 the list starts at 14 and ends at 0 again.
    // Reading the preference after each tap shows that the tap stores the theme at once.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(r.Tap("Theme"));
        seen.push_back(PrefKeys::GetCurrentTheme());
        EXPECT_TRUE(menu->activeSelf());
    }
    EXPECT_EQ(seen, (std::vector<int>{14, 3, 13, 11, 12, 2, 8, 7, 10, 0}));
}

TEST(Themes, StoredThemeOutsideTheCycleIsAppliedThenLeadsToThemeZero) {
    // 5 is a theme number missing from the cycle. Stored before the game starts, it must be
    // applied as it is; the cycle comes in with the first tap.
    GameRunner r(Options({{PrefKeys::CurrentTheme.name, 5}}));
    r.Wait(0.2f);
    Color_Handler* h = Color_Handler::_instance;
    ASSERT_NE(h->_GameBG, nullptr);
    EXPECT_EQ(Rgba(h->_GameBG->color), h->_BackGroundColors[5]);
    ASSERT_TRUE(r.Tap("Theme"));
    EXPECT_EQ(PrefKeys::GetCurrentTheme(), 0);
    EXPECT_EQ(Rgba(h->_GameBG->color), h->_BackGroundColors[0]);
}

TEST(Themes, DamagedStoredThemeFallsBackToTheFirstEntry) {
    // Far outside the tables, so entry 0 must be shown in its place; the tap then stores 0, since
    // 4000 is not in the cycle either.
    GameRunner r(Options({{PrefKeys::CurrentTheme.name, 4000}}));
    r.Wait(0.2f);
    Color_Handler* h = Color_Handler::_instance;
    EXPECT_EQ(Rgba(h->_GameBG->color), h->_BackGroundColors[0]);
    ASSERT_TRUE(r.Tap("Theme"));
    EXPECT_EQ(PrefKeys::GetCurrentTheme(), 0);
}

TEST(Themes, TranslucentBackgroundsAlwaysHaveAlpha200AndTheHeartOneColour) {
    GameRunner r(Options());
    r.Wait(0.2f);
    Color_Handler* h = Color_Handler::_instance;
    // Whatever alpha the table holds, opaque or fully transparent.
    h->_BackGroundColors[3] = {10, 20, 30, 0};
    h->_BackGroundColors[4] = {40, 50, 60, 255};
    for (int n : {3, 4}) {
        // Theme 3 has to give (10, 20, 30, 200) and theme 4 (40, 50, 60, 200) on the overlays,
        // whose alpha is fixed. The menu and game backgrounds keep the table's alpha, 0 and 255.
        h->SetGridColors(n);
        const Color32 bg = h->_BackGroundColors[n];
        for (Sprite* s :
             {h->_PauseBG, h->_GameOverConfirmBG, h->_GameOverBG, h->_TutorialTopBG, h->_TutorialBottomBG}) {
            // A null is skipped here and reported by the checks after the loop, so the other
            // overlays are still compared.
            if (!s) continue;
            EXPECT_EQ(Rgba(s->color), (Color32{bg.r, bg.g, bg.b, 200}));
        }
        EXPECT_EQ(Rgba(h->_MainMenuBG->color), bg);
        EXPECT_EQ(Rgba(h->_GameBG->color), bg);
    }
    EXPECT_NE(h->_PauseBG, nullptr);
    EXPECT_NE(h->_GameOverBG, nullptr);
    EXPECT_NE(h->_GameOverConfirmBG, nullptr);
    EXPECT_NE(h->_TutorialTopBG, nullptr);
    EXPECT_NE(h->_TutorialBottomBG, nullptr);

    h->SetGridColors(14);
    ASSERT_NE(h->_HeartBG, nullptr);
    const Color32 grid = h->_gridColors[14];
    EXPECT_EQ(Rgba(h->_HeartBG->color), grid);
    // Held and let go off it, the heart shows the theme's board colour throughout.
    const Vec3 at = r.UIPosition(h->_HeartBG->gameObject());
    r.Press(at.x, at.y);
    EXPECT_EQ(Rgba(h->_HeartBG->color), grid);
    r.Release(at.x + 3000, at.y);
    EXPECT_EQ(Rgba(h->_HeartBG->color), grid);
    EXPECT_EQ(Rgba(h->_HeartBorder->color), h->_tileColors[14]);
    ASSERT_NE(h->_scoreLabel, nullptr);
    EXPECT_EQ(Rgba(h->_scoreLabel->color), h->_tileColors[14]);
}

// The backings of the in-game best score and pause button, and the banner's frame, are the board's colour
// and what the first two carry the tiles' colour, in every theme of the cycle; a press of the pause button
// leaves its icon so.
TEST(Themes, HudBackingsAndTheirIconsFollowTheTheme) {
    GameRunner r(Options());
    r.Wait(3.5f);  // the banner is up
    GameObject* border = Custom_IDN::Instance()->BorderBannerObj.get();
    ASSERT_NE(border, nullptr);
    // The widgets are looked up once and read again after each change, so they must be recoloured
    // in place; replacing the objects would leave these pointers on the old ones.
    const Sprite* frame = border->GetComponent<Sprite>();
    Color_Handler* h = Color_Handler::_instance;
    GameObject* best = r.ctx().hud->FindChild("BestScore");
    GameObject* pause = r.ctx().hud->FindChild("Pause");
    ASSERT_TRUE(best && pause);
    const Sprite* bestBacking = best->FindChild("BestPill")->GetComponent<Sprite>();
    const Sprite* pauseBacking = pause->FindChild("PausePill")->GetComponent<Sprite>();
    const Label* bestText = best->FindChild("BestScoreLabel")->GetComponent<Label>();
    const Sprite* pauseIcon = pause->GetComponent<Sprite>();
    ASSERT_TRUE(r.Tap("Play"));
    r.Wait(1);
    for (size_t i = 0; i < Color_Handler::ThemeCycle().size(); ++i) {
        h->ChangeTheme();
        const int n = PrefKeys::GetCurrentTheme();
        SCOPED_TRACE("theme " + std::to_string(n));
        // Rounds 0, 3, 6 and 9 press the pause button and come back, so its icon is read after a
        // press under four of the ten themes.
        if (i % 3 == 0) {
            ASSERT_TRUE(r.Tap("Pause"));
            r.Wait(0.1f);
            ASSERT_TRUE(r.Tap("Resume"));
            r.Wait(0.6f);
        }
        const Color32 grid = h->_gridColors[n], tile = h->_tileColors[n];
        EXPECT_EQ(Rgba(bestBacking->color), grid);
        EXPECT_EQ(Rgba(pauseBacking->color), grid);
        EXPECT_EQ(Rgba(bestText->color), tile);
        EXPECT_EQ(Rgba(pauseIcon->color), tile);
        EXPECT_EQ(Rgba(frame->color), grid);
        EXPECT_GE(Contrast(tile, grid), 3.0);
    }
}

TEST(Themes, SettingsBackgroundKeepsItsOwnColour) {
    GameRunner r(Options());
    r.Wait(0.2f);
    auto* bg = r.ctx().Named("SettingsScreen")->FindChild("SettingsBG")->GetComponent<Sprite>();
    const Color before = bg->color;
    for (int i = 0; i < 10; ++i) Color_Handler::_instance->ChangeTheme();
    EXPECT_EQ(bg->color, before);
}

// Tiles on the board, shapes in the tray and the templates of the next deal all take the new colours.
TEST(Themes, ThemeChangeRecoloursBoardTrayAndTemplates) {
    GameRunner r(Options());
    r.Wait(0.2f);
    ASSERT_TRUE(r.Tap("Play"));
    r.Wait(1.0f);
    // Puts a shape on the board, so that there are placed tiles as well as tray tiles before the
    // theme changes.
    ASSERT_TRUE(r.Drag(0, 0, 0));
    r.Wait(1.5f);

    ASSERT_TRUE(r.Tap("Pause"));
    r.Wait(0.6f);
    ASSERT_TRUE(r.Tap("Theme"));
    const int n = PrefKeys::GetCurrentTheme();
    EXPECT_EQ(n, 14);
    Color_Handler* h = Color_Handler::_instance;
    const Color32 tile = h->_tileColors[n], text = h->_textColors[n];

    // Checks one tile's body and number. The body is _transformSprite where that is set, otherwise
    // the sprite on the tile's own object. A failed ASSERT leaves just this lambda, so the caller
    // goes on to the next tile.
    auto expectTile = [&](TileElement* t, const std::string& where) {
        ASSERT_NE(t, nullptr) << where;
        Sprite* body = t->_transformSprite ? t->_transformSprite : t->gameObject()->GetComponent<Sprite>();
        ASSERT_NE(body, nullptr) << where;
        EXPECT_EQ(Rgba(body->color), tile) << where;
        ASSERT_NE(t->_numberLable, nullptr) << where;
        EXPECT_EQ(Rgba(t->_numberLable->color), text) << where;
    };

    // Counts the tiles compared, since an empty board would pass the loop without testing a single
    // one.
    int onBoard = 0;
    for (auto& row : GridManager::GridArray)
        for (GridElement* cell : row) {
            EXPECT_EQ(Rgba(cell->gameObject()->GetComponent<Sprite>()->color), h->_gridColors[n]);
            if (cell->HasChild() && cell->_NumberTile) {
                expectTile(cell->_NumberTile.get(), "board");
                ++onBoard;
            }
        }
    EXPECT_GT(onBoard, 0);

    TileManager* dealer = TileManager::_instance;
    int inTray = 0;
    // An empty slot is null and is skipped; the inTray check makes sure that some slot was filled.
    for (auto& shape : dealer->numberTileList)
        if (shape)
            for (auto& t : shape->GetComponent<ShapeElement>()->_childs) {
                expectTile(t.get(), "tray");
                ++inTray;
            }
    EXPECT_GT(inTray, 0);
    // The templates are neither on the board nor in the tray, so a change that recoloured just
    // those two would pass the checks above and fail here.
    expectTile(dealer->_TileElementTemplate->GetComponent<TileElement>(), "tile template");
    for (GameObject* tmpl : dealer->_shapeElementTemplates)
        for (auto& t : tmpl->GetComponent<ShapeElement>()->_childs) expectTile(t.get(), "shape template " + tmpl->name);
}

}  // namespace
}  // namespace zumlo
