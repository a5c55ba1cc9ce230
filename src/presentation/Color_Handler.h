#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

class Sprite;
class Label;
class Widget;

// The colour themes: five tables indexed by theme number, the cycle the theme buttons walk, and the
// recolouring of the board, tiles, tray, backgrounds, score label and heart button.
class Color_Handler : public SharedBehaviour<Color_Handler, ClaimAt::Start> {
public:
    static inline Color_Handler* _instance = nullptr;

    std::vector<Color32> _BackGroundColors;
    std::vector<Color32> _gridColors;
    std::vector<Color32> _tileColors;
    std::vector<Color32> _textColors;
    std::vector<Color32> _CombineColors;
    std::vector<int> _themeNumbersList;

    Sprite* _MainMenuBG = nullptr;
    Sprite* _GameBG = nullptr;
    Sprite* _PauseBG = nullptr;
    Sprite* _GameOverConfirmBG = nullptr;
    Sprite* _GameOverBG = nullptr;
    Sprite* _TutorialTopBG = nullptr;
    Sprite* _TutorialBottomBG = nullptr;
    Sprite* _HeartBG = nullptr;
    Sprite* _HeartBorder = nullptr;
    Label* _scoreLabel = nullptr;
    // The backings of the in-game best score and pause button (and the banner's frame) take the board
    // colour, and what they carry takes the tile colour, so they read on light themes as on dark ones.
    std::vector<Sprite*> _hudBackings;
    std::vector<Widget*> _hudInk;

    static constexpr int kTableSize = 15;
    static constexpr uint8_t kTranslucentAlpha = 200;
    // The order the theme buttons walk.
    static const std::vector<int>& ThemeCycle();
    // The theme after `current` in `cycle`; a value not in the cycle leads to its first entry.
    static int NextTheme(int current, const std::vector<int>& cycle);

    void Start() override;

    void Initialize();
    void ChangeTheme();
    void SetTheme(int _number);
    void SetGridColors(int _number);
    void SetTemplateColors(int _number);

    // Entry `n` of a table. A number the table does not hold (a damaged preference file) falls back to
    // entry 0 instead of reading past the end.
    static Color32 Entry(const std::vector<Color32>& table, int n);
};

}  // namespace zumlo
