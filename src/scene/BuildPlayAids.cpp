// What helps a player read the board: the drop preview and the texts and flashes of a clear.
#include "game/ClearPopups.h"
#include "pieces/DropPreview.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/Color_Handler.h"
#include "presentation/NewBestBanner.h"
#include "presentation/NumberColours.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneParts.h"

namespace zumlo {

namespace {
constexpr const char* kSection = "playaids";
constexpr int kMaxShapeTiles = 4;
}  // namespace

void BuildPlayAids(SceneContext& ctx) {
    Scene& s = ctx.scene;
    const float cellWidth = ctx.values.Float("board", "cellWidth", 64, 16, 200);
    const float cellSize = ctx.values.Float("board", "cellSize", cellWidth - 4, 8, 200);

    // Beside the board in the game layer, so it shakes with it; the board's own children are its cells.
    GameObject* root = AddObject(s, ctx.gameLayer, "DropPreview", {0, 0, 0});
    auto* preview = root->AddComponent<DropPreview>();
    preview->_cellAlpha = ctx.values.Float(kSection, "previewCellAlpha", 0.4f, 0.05f, 1.0f);
    preview->_bandAlpha = ctx.values.Float(kSection, "previewLineAlpha", 0.2f, 0.05f, 1.0f);
    preview->_bandColor = Color::From(ctx.values.Colour(kSection, "previewLineColour", {255, 255, 255, 255}));
    preview->_sumColor = Color::From(ctx.values.Colour(kSection, "previewSumColour", {255, 214, 90, 255}));
    for (int i = 0; i < kMaxShapeTiles; ++i) {
        GameObject* mark = AddObject(s, root, "PreviewCell" + std::to_string(i), {0, 0, 0});
        preview->_cellMarks.push_back(AddSprite(mark, "tile", cellSize, cellSize, Color{1, 1, 1, 1}, 5));
        mark->SetActive(false);
    }
    // At most every row and every column at once.
    for (int i = 0; i < 12; ++i) {
        GameObject* band = AddObject(s, root, "PreviewLine" + std::to_string(i), {0, 0, 0});
        preview->_lineBands.push_back(AddSprite(band, "panel", cellSize, cellSize, Color{1, 1, 1, 1}, 12));
        band->SetActive(false);
    }

    // Above the tiles, the flying "10" included, and below the screens.
    GameObject* popups = AddObject(s, ctx.gameLayer, "ClearPopups", {0, 0, 0});
    auto* clear = popups->AddComponent<ClearPopups>();
    clear->_textDuration = ctx.values.Float(kSection, "popupDuration", 0.8f, 0.2f, 3.0f);
    clear->_textRise = ctx.values.Float(kSection, "popupRise", 70, 0, 300);
    clear->_flashDuration = ctx.values.Float(kSection, "flashDuration", 0.35f, 0.05f, 2.0f);
    clear->_flashAlpha = ctx.values.Float(kSection, "flashAlpha", 0.6f, 0.05f, 1.0f);
    clear->_boardHalf = 3 * cellWidth;
    const Color textColour = Color::From(ctx.values.Colour(kSection, "popupColour", {255, 255, 255, 255}));
    const int fontSize = ctx.values.Int(kSection, "popupFontSize", 46, 12, 120);
    // A chain's events come a second apart and a text lasts 0.8 s; a few spare ones cover a quick replay.
    for (int i = 0; i < 4; ++i) {
        GameObject* text = AddObject(s, popups, "ClearText" + std::to_string(i), {0, 0, 0});
        clear->_texts.push_back(AddLabel(text, "", fontSize, textColour, 46));
        GameObject* pill = AddObject(s, text, "Pill", {0, 0, 0});
        clear->_pills.push_back(AddSprite(
            pill, "panel", 100, 60, Color::From(ctx.values.Colour(kSection, "popupBacking", {20, 22, 30, 180})), 45));
        text->SetActive(false);
    }
    const Color flashColour = Color::From(ctx.values.Colour(kSection, "flashColour", {255, 255, 255, 255}));
    for (int i = 0; i < 4; ++i) {
        GameObject* band = AddObject(s, popups, "ClearFlash" + std::to_string(i), {0, 0, 0});
        clear->_flashes.push_back(AddSprite(band, "panel", cellSize, cellSize, flashColour, 44));
        band->SetActive(false);
    }

    // Number colours: one palette per theme, made for that theme's board.
    GameObject* numbers = AddObject(s, ctx.uiRoot, "NumberColours", {0, 0, 0});
    auto* numberColours = numbers->AddComponent<NumberColours>();
    if (GameObject* themes = ctx.Named("Themes"))
        if (auto* handler = themes->GetComponent<Color_Handler>())
            for (Color32 board : handler->_gridColors)
                numberColours->_palettes.push_back(NumberColours::MakePalette(board));
    if (GameObject* value = ctx.Named("NumberColoursValue")) numberColours->_valueLabel = value->GetComponent<Label>();
    numberColours->RefreshLabel();

    // Between the menu's title and its score card, in front of the menu like the confetti.
    GameObject* banner = AddObject(s, ctx.uiRoot, "NewBest", {0, 0, -250});
    auto* newBest = banner->AddComponent<NewBestBanner>();
    newBest->_duration = ctx.values.Float(kSection, "newBestDuration", 3.0f, 0.5f, 10.0f);
    GameObject* text =
        AddObject(s, banner, "NewBestLabel", {0, ctx.values.Float(kSection, "newBestY", 236, -400, 400), 0});
    newBest->_label = AddLabel(text, "New best!", ctx.values.Int(kSection, "newBestFontSize", 44, 12, 120),
                               Color::From(ctx.values.Colour(kSection, "newBestColour", {255, 214, 90, 255})), 195);
    text->AddComponent<TweenScale>()->setEnabled(false);
    text->SetActive(false);
}

}  // namespace zumlo
