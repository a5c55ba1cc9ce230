/*
 * Paints a theme, picked by its number, onto the live scene. The number selects one entry from
 * each of four parallel tables. SetGridColors then writes them into the board, backgrounds and
 * in-game display, and SetTemplateColors into the tile and shape templates and the shapes in
 * numberTileList. Initialize, ChangeTheme and SetTheme run both, so board and shapes agree. Scene
 * pointers that are null are skipped.
 */
#include "presentation/Color_Handler.h"

#include <algorithm>

#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileElement.h"
#include "pieces/TileManager.h"
#include "platform/core/Scene.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Widget.h"
#include "services/Custom_IDN.h"

namespace zumlo {

namespace {

void Recolour(const Ref<TileElement>& tile, Color32 body, Color32 text) {
    if (TileElement* t = tile.get()) t->ChangeTileColor(body, text);
}

// The colours sit on the tiles in _childs, so a shape is recoloured tile by tile. A shape without
// a ShapeElement is left alone.
void RecolourShape(GameObject* shape, Color32 body, Color32 text) {
    if (!shape) return;
    if (auto* s = shape->GetComponent<ShapeElement>())
        for (const auto& child : s->_childs) Recolour(child, body, text);
}

}  // namespace

// Numbers 1, 4, 5, 6 and 9 of a 15-entry table are left out of the walk, though SetTheme still
// accepts them.
const std::vector<int>& Color_Handler::ThemeCycle() {
    static const std::vector<int> cycle{0, 14, 3, 13, 11, 12, 2, 8, 7, 10};
    return cycle;
}

int Color_Handler::NextTheme(int current, const std::vector<int>& cycle) {
    if (cycle.empty()) return current;
    const auto it = std::find(cycle.begin(), cycle.end(), current);
    // In the cycle above, 14 sits at index 1, so p is 2 and the result is 3; 10 sits at index 9,
    // so p is 10, past the end, and wraps to 0.
    const size_t p = it == cycle.end() ? 0 : static_cast<size_t>(it - cycle.begin()) + 1;
    return cycle[p < cycle.size() ? p : 0];
}

Color32 Color_Handler::Entry(const std::vector<Color32>& table, int n) {
    if (n >= 0 && static_cast<size_t>(n) < table.size()) return table[static_cast<size_t>(n)];
    // An empty table has no front(), so it yields a default Color32 instead.
    return table.empty() ? Color32{} : table.front();
}

// While the list is still empty, NextTheme returns the current theme and ChangeTheme repaints the
// same colours.
void Color_Handler::Start() { _themeNumbersList = ThemeCycle(); }

void Color_Handler::Initialize() {
    const int n = PrefKeys::GetCurrentTheme();
    SetGridColors(n);
    SetTemplateColors(n);
}

void Color_Handler::ChangeTheme() {
    const int next = NextTheme(PrefKeys::GetCurrentTheme(), _themeNumbersList);
    PrefKeys::SetCurrentTheme(next);
    SetGridColors(next);
    SetTemplateColors(next);
}

// Paints without storing the number, so the next Initialize or ChangeTheme still goes by the
// stored theme.
void Color_Handler::SetTheme(int _number) {
    SetGridColors(_number);
    SetTemplateColors(_number);
}

void Color_Handler::SetGridColors(int _number) {
    const Color32 grid = Entry(_gridColors, _number);
    const Color32 tile = Entry(_tileColors, _number);
    const Color32 text = Entry(_textColors, _number);
    const Color32 background = Entry(_BackGroundColors, _number);

    // The length may differ from the array's real size, so the loops below also stop at the actual
    // row and column ends.
    const int n =
        GameManager::_instance ? GameManager::_instance->_gridLength : static_cast<int>(GridManager::GridArray.size());
    auto& cells = GridManager::GridArray;
    for (int i = 0; i < n && static_cast<size_t>(i) < cells.size(); ++i) {
        for (int j = 0; j < n && static_cast<size_t>(j) < cells[static_cast<size_t>(i)].size(); ++j) {
            GridElement* cell = cells[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (!cell) continue;
            if (auto* sprite = cell->gameObject()->GetComponent<Sprite>()) sprite->color = Color::From(grid);
            // The cell's child count decides whether there is a tile to recolour.
            if (cell->gameObject()->transform.childCount() > 0) Recolour(cell->_NumberTile, tile, text);
        }
    }

    for (Sprite* bg : {_MainMenuBG, _GameBG})
        if (bg) bg->color = Color::From(background);

    // An alpha of 200 out of 255 is about 78% opaque, so what lies behind these panels shows
    // through.
    Color32 translucent = background;
    translucent.a = kTranslucentAlpha;
    for (Sprite* bg : {_PauseBG, _GameOverConfirmBG, _GameOverBG, _TutorialTopBG, _TutorialBottomBG})
        if (bg) bg->color = Color::From(translucent);

    if (_scoreLabel) _scoreLabel->color = Color::From(tile);

    if (_HeartBG) _HeartBG->color = Color::From(grid);
    if (_HeartBorder) _HeartBorder->color = Color::From(tile);

    for (Sprite* backing : _hudBackings)
        if (backing) backing->color = Color::From(grid);
    // The frame around the banner, once the facade has made it; later copies take the template's colour.
    if (Custom_IDN* facade = Custom_IDN::Instance()) {
        for (GameObject* border : {facade->BorderBannerTemplate, facade->BorderBannerObj.get()})
            if (auto* sprite = border ? border->GetComponent<Sprite>() : nullptr) sprite->color = Color::From(grid);
    }
    for (Widget* ink : _hudInk)
        if (ink) ink->color = Color::From(tile);
}

// Templates and the shapes already in numberTileList are separate objects, so each needs its own
// pass.
void Color_Handler::SetTemplateColors(int _number) {
    const Color32 tile = Entry(_tileColors, _number);
    const Color32 text = Entry(_textColors, _number);
    TileManager* dealer = TileManager::_instance;
    if (!dealer) return;
    if (dealer->_TileElementTemplate)
        if (auto* t = dealer->_TileElementTemplate->GetComponent<TileElement>()) t->ChangeTileColor(tile, text);
    for (GameObject* shape : dealer->_shapeElementTemplates) RecolourShape(shape, tile, text);
    for (const auto& shape : dealer->numberTileList) RecolourShape(shape.get(), tile, text);
}

}  // namespace zumlo
