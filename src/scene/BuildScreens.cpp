/*
 * Builds the menu, settings, game-over, pause and confirm screens, the confetti, the sound objects
 * and the theme tables, and wires them together. BuildScreens reads one Style, lends it to a
 * Builder and runs the build functions in turn; a screen's function adds a handler to its root
 * object, gives the buttons callbacks into that handler, and stores the labels and sprites it
 * needs in the handler's fields. Objects wanted later are registered in ctx.named. LinkScreens
 * then looks the themed sprites up there and hands them to Color_Handler, so it must run after
 * BuildScreens.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/HUD_Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/ScreenCover.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/AudioManager.h"
#include "presentation/Color_Handler.h"
#include "presentation/Confirm_Handler.h"
#include "presentation/GameOver_Handler.h"
#include "presentation/GameSounds.h"
#include "presentation/GameStats.h"
#include "presentation/MainMenu_Handler.h"
#include "presentation/NumberColours.h"
#include "presentation/Particles_Handler.h"
#include "presentation/Pause_Handler.h"
#include "presentation/ScaleCamera.h"
#include "presentation/Settings_Handler.h"
#include "presentation/ShakeEffect.h"
#include "presentation/SlidingButtons.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneParts.h"

namespace zumlo {

namespace {

// Two sections of the scene values are read here: this one for the look of the screens, the other
// for the theme tables alone.
constexpr const char* kSection = "screens";
constexpr const char* kThemes = "themes";

// Drawing depths of the screens, back to front; the pause screen lies over the menu so that the menu
// shows through while the pause screen fades out after "Home".
constexpr int kMenuDepth = 100;
// A screen puts its parts at its own depth plus a small offset, at most 5 on the menu (100 to
// 105). The gap to the next constant must stay larger than that offset, or parts of one screen
// would mix with those of the screen in front.
constexpr int kSettingsDepth = 120;
constexpr int kGameOverDepth = 140;
constexpr int kPauseDepth = 160;
constexpr int kConfirmDepth = 175;
// In front of the confirm box too, whose parts reach 178, so confetti is drawn over whichever
// screen is showing.
constexpr int kCelebrationDepth = 190;
// Negative, so the board's background stays behind pieces drawn at depth 0 and above.
constexpr int kGameBGDepth = -100;

// The theme tables, used when themes.json is missing or damaged. Entries 0, 2, 3, 7, 8, 10, 11, 12, 13 and
// 14 are the themes the buttons cycle through; 1, 4, 5, 6 and 9 are spare themes.
const std::vector<Color32> kBackgroundColors{
    {27, 31, 46, 255},    {38, 50, 56, 255},    {19, 36, 27, 255},    {43, 27, 45, 255},    {255, 241, 230, 255},
    {41, 21, 47, 255},    {234, 244, 251, 255}, {31, 32, 35, 255},    {252, 234, 240, 255}, {42, 45, 28, 255},
    {255, 248, 218, 255}, {246, 234, 219, 255}, {238, 233, 249, 255}, {13, 40, 57, 255},    {230, 245, 236, 255}};
// The five tables run in parallel: entry 3 here belongs with entry 3 of the background, tile, text
// and combine colours. An entry added, removed or moved in one table has to change in the other
// four as well.
const std::vector<Color32> kGridColors{
    {43, 49, 73, 255},    {55, 71, 79, 255},    {33, 57, 43, 255},    {67, 44, 71, 255},    {248, 216, 192, 255},
    {62, 34, 73, 255},    {207, 226, 241, 255}, {52, 54, 59, 255},    {243, 207, 218, 255}, {65, 70, 44, 255},
    {241, 227, 164, 255}, {229, 209, 184, 255}, {216, 207, 241, 255}, {23, 65, 88, 255},    {197, 228, 211, 255}};
const std::vector<Color32> kTileColors{
    {245, 184, 61, 255}, {128, 203, 196, 255}, {143, 212, 126, 255}, {255, 123, 107, 255}, {179, 78, 22, 255},
    {231, 99, 168, 255}, {29, 94, 140, 255},   {232, 234, 237, 255}, {184, 24, 90, 255},   {214, 196, 106, 255},
    {52, 82, 122, 255},  {166, 75, 37, 255},   {94, 69, 168, 255},   {82, 196, 245, 255},  {31, 114, 87, 255}};
const std::vector<Color32> kTextColors{
    {42, 26, 0, 255},     {14, 46, 43, 255},    {15, 42, 11, 255},    {58, 12, 7, 255},     {255, 255, 255, 255},
    {44, 7, 25, 255},     {255, 255, 255, 255}, {31, 32, 35, 255},    {255, 255, 255, 255}, {42, 36, 6, 255},
    {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {5, 32, 47, 255},     {255, 255, 255, 255}};
const std::vector<Color32> kCombineColors{
    {255, 240, 199, 255}, {224, 247, 244, 255}, {230, 249, 222, 255}, {255, 217, 210, 255}, {217, 102, 42, 255},
    {255, 214, 235, 255}, {43, 124, 192, 255},  {255, 255, 255, 255}, {208, 48, 108, 255},  {247, 240, 200, 255},
    {75, 111, 165, 255},  {196, 90, 42, 255},   {122, 95, 208, 255},  {215, 243, 255, 255}, {35, 146, 108, 255}};

// The fixed colours of the screens' cards and buttons: they read the same on every theme.
struct Style {
    // cardSubtle is for captions on a card, while accentText marks a new best score.
    Color card, cardText, cardSubtle, accentText;
    Color primary, primaryPressed, primaryIcon;
    Color secondary, secondaryPressed, secondaryIcon;
    Color onCard, onCardPressed;  // secondary buttons that sit on a card
    Color shadow, ring, cup, dim;
    // The settings screen has no card. It keeps its own dark set of colours, so changing the card
    // colours leaves it as it is.
    Color settingsBG, settingsTitle, row, rowPressed, rowText, rowValue, strike;
    float slideDuration, fadeDuration;
    Curve slideCurve, fadeCurve;
};

// Looks up every style value by key in the screens section, with the built-in value beside it as
// the default, so a field and its key are best added together. A field left out here would reach
// the builders without a value.
Style ReadStyle(const SceneValues& v) {
    auto c = [&](const char* key, Color32 def) { return Color::From(v.Colour(kSection, key, def)); };
    Style s;
    // Alpha 245 of 255 leaves the card about 4% see-through; text on it still needs to contrast
    // with the card colour itself.
    s.card = c("cardColour", {251, 250, 247, 245});
    s.cardText = c("cardTextColour", {31, 36, 48, 255});
    s.cardSubtle = c("cardSubtleColour", {95, 102, 117, 255});
    s.accentText = c("accentTextColour", {180, 83, 9, 255});
    s.primary = c("primaryColour", {255, 194, 51, 255});
    s.primaryPressed = c("primaryPressedColour", {230, 164, 20, 255});
    s.primaryIcon = c("primaryIconColour", {31, 36, 48, 255});
    s.secondary = c("secondaryColour", {251, 250, 247, 255});
    s.secondaryPressed = c("secondaryPressedColour", {220, 222, 228, 255});
    s.secondaryIcon = c("secondaryIconColour", {31, 36, 48, 255});
    s.onCard = c("onCardColour", {228, 231, 238, 255});
    s.onCardPressed = c("onCardPressedColour", {205, 209, 219, 255});
    // Alpha 64 of 255 is about a quarter opaque, which keeps shadows soft on light backgrounds.
    s.shadow = c("shadowColour", {0, 0, 0, 64});
    s.ring = c("ringColour", {251, 250, 247, 255});
    s.cup = c("cupColour", {224, 160, 0, 255});
    s.dim = c("dimColour", {0, 0, 0, 150});
    s.settingsBG = c("settingsBackgroundColour", {30, 34, 48, 255});
    s.settingsTitle = c("settingsTitleColour", {255, 255, 255, 255});
    s.row = c("rowColour", {44, 49, 68, 255});
    s.rowPressed = c("rowPressedColour", {62, 68, 92, 255});
    s.rowText = c("rowTextColour", {255, 255, 255, 255});
    s.rowValue = c("rowValueColour", {255, 194, 51, 255});
    s.strike = c("strikeColour", {255, 107, 107, 255});
    // The default is 0.4, and 0.05 and 0.5 are passed as its limits; the fade below uses the same
    // limits with a default of 0.3.
    s.slideDuration = v.Float(kSection, "slideDuration", 0.4f, 0.05f, 0.5f);
    s.fadeDuration = v.Float(kSection, "fadeDuration", 0.3f, 0.05f, 0.5f);
    s.slideCurve = v.CurveNamed(kSection, "slideCurve", Curves::EaseInOut);
    s.fadeCurve = v.CurveNamed(kSection, "fadeCurve", Curves::EaseOut);
    return s;
}

// Scales the three colour channels by 1 - by and keeps alpha: with by = 0.25, white (1, 1, 1)
// becomes (0.75, 0.75, 0.75). Keep by between 0 and 1, since a larger value makes the channels
// negative.
Color Darker(Color c, float by) { return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a}; }

// The screens' own pieces on top of the shared ones: round buttons, cards and sliding groups in the style.
struct Builder : SceneParts {
    // Only a reference to the style is kept, so the Style must outlive the Builder. BuildScreens
    // declares the style first for that reason.
    Builder(Scene& scene, const Style& style) : SceneParts(scene, 420), style(style) {}
    const Style& style;

    // OnCard exists because the default secondary colour has the same red, green and blue as the
    // card, so a secondary button placed on a card would hardly show.
    enum class Kind { Primary, Secondary, OnCard };

    // A round button with an icon and a soft shadow.
    GameObject* RoundButton(GameObject* parent, const std::string& name, Vec3 pos, float size, Kind kind,
                            const std::string& icon, int depth, std::function<void()> onClick) {
        // Only the primary kind has its own icon colour; Secondary and OnCard buttons share
        // secondaryIcon.
        const bool primary = kind == Kind::Primary;
        const Color body = primary ? style.primary : (kind == Kind::OnCard ? style.onCard : style.secondary);
        const Color pressed =
            primary ? style.primaryPressed : (kind == Kind::OnCard ? style.onCardPressed : style.secondaryPressed);
        // The shadow is a sibling of the button, 6 units lower, not its child. Code that moves or
        // hides the returned button alone leaves the shadow behind, so move or hide a common
        // parent instead.
        SpriteObject(parent, name + "Shadow", "round", {pos.x, pos.y - 6, pos.z}, size, size, style.shadow, depth);
        GameObject* b =
            ButtonObject(parent, name, pos, "round", size, size, body, pressed, depth + 1, std::move(onClick));
        // The icon takes 46% of the button's size, about 74 units on a button of 160. The button
        // uses three depths in all: depth for the shadow, then + 1 for the body and + 2 for the
        // icon. The child name "Icon" is what the pause screen looks up to reach the volume
        // sprite.
        SpriteObject(b, "Icon", icon, {0, 0, 0}, size * 0.46f, size * 0.46f,
                     primary ? style.primaryIcon : style.secondaryIcon, depth + 2);
        return b;
    }

    // A card with a soft shadow below it, so it stands out on light backgrounds as well as dark ones.
    GameObject* Card(GameObject* parent, const std::string& name, Vec3 pos, float w, float h, int depth) {
        // Shadow and card share one depth, so whatever lies on the card belongs at depth + 1 or
        // higher.
        SpriteObject(parent, name + "Shadow", "panel", {pos.x, pos.y - 7, pos.z}, w, h, style.shadow, depth);
        GameObject* card = Object(parent, name, pos);
        SpriteOn(card, "panel", w, h, style.card, depth);
        return card;
    }

    // Makes an empty group whose children all move with it, and returns the tween rather than the
    // group; callers reach the group through gameObject(). The tween is created disabled so that
    // it does not run while the scene is being built, and the caller passes it to the screen's
    // handler.
    TweenPosition* SlidingGroup(GameObject* parent, const std::string& name) {
        GameObject* g = Object(parent, name, {0, 0, 0});
        auto* t = g->AddComponent<TweenPosition>();
        t->from = SlidingButtons::kAbove;
        t->to = SlidingButtons::kRest;
        t->duration = style.slideDuration;
        t->curve = style.slideCurve;
        t->setEnabled(false);
        return t;
    }
};

// Lays the menu out around x = 0, from the title tiles at the top down to the three small buttons.
// The handler is added before the buttons because their callbacks copy its pointer, which must
// stay valid for as long as the buttons can be pressed.
void BuildMainMenu(SceneContext& ctx, Builder& b) {
    const Style& st = b.style;
    GameObject* root = b.Object(ctx.screens, "MainMenu", {0, 0, 0});
    root->AddComponent<ScreenCover>();
    const int d = kMenuDepth;
    // Themed pieces start in the first built-in theme's colour, even when the scene values supply
    // other tables. Color_Handler receives the sprite later, through the name registered at the
    // end of this function.
    Sprite* bg = b.Cover(root, "MainMenuBG", Color::From(kBackgroundColors[0]), d);

    // The name, spelt in tiles.
    const std::string letters = "ZUMLO";
    const std::vector<Color32> tileColours = ctx.values.Colours(
        kSection, "titleTileColours",
        {{245, 184, 61, 255}, {255, 123, 107, 255}, {82, 196, 245, 255}, {143, 212, 126, 255}, {231, 99, 168, 255}}, 5);
    const Color titleText = Color::From(ctx.values.Colour(kSection, "titleTextColour", {31, 36, 48, 255}));
    const float titleY = ctx.values.Float(kSection, "titleY", 300, -400, 400);
    for (size_t i = 0; i < letters.size(); ++i) {
        // The 2 is the index of the middle letter, so five letters land at -164, -82, 0, 82 and
        // 164, with 8 units between tiles 74 wide. A name of another length needs another centre.
        const float x = 82.0f * (static_cast<float>(i) - 2.0f);
        // Even letters sit 6 units higher and odd ones 6 lower, with opposite tilts below. The
        // modulo reuses colours from the start when the list is shorter than the name.
        Sprite* t =
            b.SpriteObject(root, std::string("Title") + letters[i], "tile", {x, titleY + (i % 2 ? -6.0f : 6.0f), -1},
                           74, 74, Color::From(tileColours[i % tileColours.size()]), d + 1);
        t->transform().localEulerAngles = {0, 0, i % 2 ? -5.0f : 5.0f};
        // The letter is a child of its tile, so it takes on the tile's tilt and offset.
        b.LabelObject(t->gameObject(), "Letter", std::string(1, letters[i]), {0, 0, 0}, 50, titleText, d + 2);
    }

    // The score card; the best score sits right of the cup with room for five digits.
    GameObject* card = b.Card(root, "ScoreCard", {0, 150, -1}, 400, 176, d + 1);
    b.LabelObject(card, "ScoreCaption", "SCORE", {0, 60, 0}, 26, st.cardSubtle, d + 2);
    Label* score = b.LabelObject(card, "ScoreLabel", "0", {0, 8, 0}, 84, st.cardText, d + 2);
    b.SpriteObject(card, "Cup", "cup", {-74, -56, 0}, 44, 44, st.cup, d + 2);
    Label* best = b.LabelObject(card, "BestLabel", "0", {26, -56, 0}, 40, st.cardText, d + 2);
    best->width = 200;

    auto* menu = root->AddComponent<MainMenu_Handler>();
    menu->_scoreLable = score;
    menu->_bestLable = best;

    b.RoundButton(root, "Play", {0, -142, 0}, 160, Builder::Kind::Primary, "play", d + 3, [menu] { menu->Play(); });
    b.RoundButton(root, "Theme", {-132, -318, 0}, 108, Builder::Kind::Secondary, "theme", d + 3,
                  [menu] { menu->ChangeTheme(); });
    b.RoundButton(root, "Settings", {0, -318, 0}, 108, Builder::Kind::Secondary, "settings", d + 3,
                  [menu] { menu->Settings(); });

    // Today's daily game: a wide button between the score and play, its caption over a line saying what it
    // holds.
    b.SpriteObject(root, "DailyShadow", "panel", {0, 2, -1}, 300, 88, st.shadow, d + 3);
    GameObject* daily = b.ButtonObject(root, "Daily", {0, 8, 0}, "panel", 300, 88, st.secondary, st.secondaryPressed,
                                       d + 4, [menu] { menu->Daily(); });
    menu->_dailyLable =
        b.LabelObject(daily, "DailyCaption", MainMenu_Handler::kDailyText, {0, 13, 0}, 30, st.secondaryIcon, d + 5);
    menu->_dailyNoteLable = b.LabelObject(daily, "DailyNote", MainMenu_Handler::kDailyNewText, {0, -19, 0}, 22,
                                          st.secondaryIcon, d + 5, false);
    // Leaves 10 units free at either side of the 300-wide button; the note below gets the same.
    menu->_dailyLable->width = 280;
    menu->_dailyNoteLable->width = 280;

    // The heart: a round body in the board colour with the heart drawn in the tile colour, ringed in white
    // so it reads as a button on every background.
    b.SpriteObject(root, "RateRing", "round", {132, -318, -1}, 116, 116, st.ring, d + 3);
    // Normal and pressed colour are the same here, because the body shows a theme colour that a
    // fixed pressed colour would not match.
    GameObject* rate = b.ButtonObject(root, "Rate", {132, -318, 0}, "round", 104, 104, Color::From(kGridColors[0]),
                                      Color::From(kGridColors[0]), d + 4, [menu] { menu->RateBtn(); });
    rate->GetComponent<Button>()->tint = false;  // the heart keeps its look when touched
    Sprite* heart = b.SpriteObject(rate, "Heart", "heart", {0, 0, 0}, 54, 54, Color::From(kTileColors[0]), d + 5);

    ctx.named["MainMenu"] = root;
    ctx.named["MainMenuBG"] = bg->gameObject();
    // The registered names differ from the objects' own names "Rate" and "Heart". LinkScreens
    // finds these two sprites only through this table, so the keys here and there must agree.
    ctx.named["HeartBG"] = rate;
    ctx.named["HeartBorder"] = heart->gameObject();
}

// Splits the screen into two animated parts: the dimming, which fades, and the button group, which
// slides. Both tweens go to Pause_Handler, and both start disabled.
void BuildPause(SceneContext& ctx, Builder& b) {
    const Style& st = b.style;
    // The z offsets follow the order of the drawing depths: settings -20, game over -40, pause
    // -60, confirm -120. Keep the two orders in step when adding a screen.
    GameObject* root = b.Object(ctx.screens, "PauseScreen", {0, 0, -60});
    root->AddComponent<ScreenCover>();
    const int d = kPauseDepth;

    // The dimming: an invisible sprite that fades what lies under it, over the themed translucent cover.
    GameObject* dim = b.Object(root, "Dim", {0, 0, 0});
    b.SpriteOn(dim, "", kCoverWidth, kCoverHeight, Color{1, 1, 1, 0}, d);
    auto* fade = dim->AddComponent<TweenAlpha>();
    fade->from = 0;
    fade->to = 1;
    fade->duration = st.fadeDuration;
    fade->curve = st.fadeCurve;
    fade->setEnabled(false);
    // The cover is a child of the dim object, so the alpha tween there carries it along. The
    // buttons hang under the root instead and are not faded with it.
    Sprite* cover = b.Cover(dim, "PauseBG", Color::From(kBackgroundColors[0]), d);

    auto* pause = root->AddComponent<Pause_Handler>();
    TweenPosition* slide = b.SlidingGroup(root, "Buttons");
    GameObject* g = slide->gameObject();
    b.Card(g, "Card", {0, 30, 0}, 420, 520, d + 1);
    b.LabelObject(g, "Title", "PAUSED", {0, 236, 0}, 46, st.cardText, d + 2);
    b.RoundButton(g, "Resume", {0, 84, 0}, 164, Builder::Kind::Primary, "play", d + 2, [pause] { pause->PlayBtn(); });

    // The name becomes the object's name and the stem of its caption's name, so it must be unique
    // within the row; the caption is the text shown.
    struct Entry {
        const char* name;
        const char* icon;
        const char* caption;
        std::function<void()> click;
    };
    const std::vector<Entry> row{{"Restart", "restart", "Restart", [pause] { pause->ReplayBtn(); }},
                                 {"Home", "home", "Home", [pause] { pause->HomeBtn(); }},
                                 {"Sound", "Volume", "Sound", [pause] { pause->VolumeBtn(); }},
                                 {"Theme", "theme", "Theme", [pause] { pause->ThemeBtn(); }}};
    for (size_t i = 0; i < row.size(); ++i) {
        // The 1.5 centres four buttons: x becomes -147, -49, 49 and 147. At 90 wide they stand 8
        // units apart and reach 192 from the middle, inside the card's half width of 210. A fifth
        // button would need a new centre and spacing.
        const float x = 98.0f * (static_cast<float>(i) - 1.5f);
        GameObject* btn =
            b.RoundButton(g, row[i].name, {x, -96, 0}, 90, Builder::Kind::OnCard, row[i].icon, d + 2, row[i].click);
        b.LabelObject(g, std::string(row[i].name) + "Caption", row[i].caption, {x, -168, 0}, 20, st.cardSubtle, d + 2);
        // Wrapped in std::string because comparing two char pointers would compare addresses, not
        // text. Renaming this entry would leave _volumeSprite unset.
        if (std::string(row[i].name) == "Sound") pause->_volumeSprite = btn->FindChild("Icon")->GetComponent<Sprite>();
    }
    pause->_BtnsTweenPos = slide;
    pause->_backgroundAlpha = fade;

    ctx.named["PauseScreen"] = root;
    ctx.named["PauseBG"] = cover->gameObject();
}

// Stacks seven rows 88 units apart, from y = 278 down to -250, through one local helper that makes
// the button, icon and caption. Rows that show a state then add their own value label or strike
// and pass it to the handler.
void BuildSettings(SceneContext& ctx, Builder& b) {
    const Style& st = b.style;
    GameObject* root = b.Object(ctx.screens, "SettingsScreen", {0, 0, -20});
    root->AddComponent<ScreenCover>();
    const int d = kSettingsDepth;
    b.Cover(root, "SettingsBG", st.settingsBG, d);
    auto* settings = root->AddComponent<Settings_Handler>();

    b.LabelObject(root, "Title", "Settings", {40, 372, -1}, 50, st.settingsTitle, d + 1);
    GameObject* home = b.ButtonObject(root, "Home", {-164, 372, 0}, "round", 96, 96, st.row, st.rowPressed, d + 1,
                                      [settings] { settings->HomeBtn(); });
    b.SpriteObject(home, "Icon", "home", {0, 0, 0}, 46, 46, st.rowText, d + 2);

    // One wide row per setting: icon at the left, the caption starting on one edge after it, and the
    // current value in a box at the right.
    constexpr float kRowWidth = 420, kCaptionLeft = -114, kValueRight = 190;
    constexpr int kCaptionSize = 32, kValueSize = 26;
    // captionBox is the width reserved for the caption. The label is placed by its centre, so half
    // the width is added to the left edge: 220 gives a centre of -4 and 250 gives 11, and both
    // captions still start at -114.
    auto rowButton = [&](const char* name, float y, const char* icon, const char* caption, std::function<void()> click,
                         float captionBox = 220) {
        GameObject* r = b.ButtonObject(root, name, {0, y, 0}, "panel", kRowWidth, 80, st.row, st.rowPressed, d + 1,
                                       std::move(click));
        // Seven rows share the screen: the drawn rows keep a gap, their touch areas stay thumb-sized.
        if (auto* box = r->GetComponent<BoxCollider>()) box->size.y = 88;
        b.SpriteObject(r, "Icon", icon, {-160, 0, 0}, 52, 52, st.rowText, d + 2);
        Label* l = b.LabelObject(r, "Caption", caption, {kCaptionLeft + captionBox / 2, 0, 0}, kCaptionSize, st.rowText,
                                 d + 2);
        l->width = captionBox;
        l->align = TextAlign::Left;
        return r;
    };
    GameObject* sound = rowButton("Sound", 278, "Volume", "Sound", [settings] { settings->VolumeBtn(); });
    settings->_volumeSprite = sound->FindChild("Icon")->GetComponent<Sprite>();

    GameObject* vibration = rowButton("Vibration", 190, "vibrate", "Vibration", [settings] { settings->HapticBtn(); });
    // The strike hangs on the icon and is drawn one depth above it, so it crosses the icon
    // wherever the row is placed. The handler gets the strike itself, not the icon.
    Sprite* strike = b.SpriteObject(vibration->FindChild("Icon"), "Strike", "line", {0, 0, 0}, 64, 7, st.strike, d + 3);
    strike->transform().localEulerAngles = {0, 0, 45};
    settings->_HapticLineSprite = strike;

    GameObject* control = rowButton("Control", 102, "hand", "Drag", [settings] { settings->ControlBtn(); });
    // The current style ends at the row's inner right edge, whichever name it shows.
    constexpr float kValueBox = 150;
    // The text comes from the handler's own ControlText, so the first value shown is worded like
    // the later ones. The box spans 40 to 190 from the row's centre.
    Label* controlValue = b.LabelObject(control, "Value", Settings_Handler::ControlText(ControlType::Extensive),
                                        {kValueRight - kValueBox / 2, 0, 0}, kValueSize, st.rowValue, d + 2);
    controlValue->width = kValueBox;
    controlValue->align = TextAlign::Right;
    settings->ControlLabel = controlValue;

    rowButton("Tutorial", 14, "play", "How to play", [settings] { settings->TutorialBtn(); });
    // The instance is looked up when the row is pressed, not while the scene is built, so
    // GameStats may be created later. With no instance the press does nothing.
    rowButton("Statistics", -74, "cup", "Statistics", [] {
        if (GameStats::_instance) GameStats::_instance->ShowPanel(true);
    });
    // The longest caption: its value is only "Off" or "On", right-aligned, so the caption may run on into the
    // left of the value's box and still end well short of "Off".
    auto toggleNumbers = [] {
        if (NumberColours::_instance) NumberColours::_instance->Toggle();
    };
    // The caption box runs from -114 to 136 and the value box from 110 to 190, an overlap of 26
    // units. A value text longer than "Off" could run into the caption.
    GameObject* numbers = rowButton("NumberColours", -162, "star", "Number colours", toggleNumbers, 250);
    Label* numbersValue =
        b.LabelObject(numbers, "Value", "Off", {kValueRight - 40, 0, 0}, kValueSize, st.rowValue, d + 2);
    numbersValue->width = 80;
    numbersValue->align = TextAlign::Right;
    // No handler field holds this label, so its name is the only way for other code to reach it.
    ctx.named["NumberColoursValue"] = numbersValue->gameObject();
    GameObject* consent = rowButton("Consent", -250, "settings", "Privacy", [settings] { settings->GDPRBtnClick(); });
    // The handler gets the whole row object, so acting on it affects the button, icon and caption
    // together.
    settings->GDPRBtnObj = consent;

    // Body and pressed colour both equal the screen's background, so only the caption can be seen,
    // while the touch area is the full 300 by 88.
    GameObject* studio = b.ButtonObject(root, "Studio", {0, -340, 0}, "", 300, 88, st.settingsBG, st.settingsBG, d + 1,
                                        [settings] { settings->TobrekBtn(); });
    b.LabelObject(studio, "Caption", "Tobrek Studio", {0, 0, 0}, 24, Darker(st.rowText, 0.25f), d + 2, false);

    ctx.named["SettingsScreen"] = root;
}

// Most labels are created empty and stored in GameOver_Handler's fields, since their texts depend
// on the finished game. The card stands still under the root, and only the three buttons belong to
// the sliding group.
void BuildGameOver(SceneContext& ctx, Builder& b) {
    const Style& st = b.style;
    GameObject* root = b.Object(ctx.screens, "GameOverScreen", {0, 0, -40});
    root->AddComponent<ScreenCover>();
    const int d = kGameOverDepth;
    Sprite* cover = b.Cover(root, "GameOverBG", Color::From(kBackgroundColors[0]), d);
    auto* screen = root->AddComponent<GameOver_Handler>();

    GameObject* card = b.Card(root, "Card", {0, 90, -1}, 420, 500, d + 1);
    screen->_resultLable = b.LabelObject(card, "Result", "", {0, 190, 0}, 40, st.cardText, d + 2);
    // This label and the score below lie almost on top of each other (y = 70 and 80), so only one
    // of them may show text at a time.
    screen->_newBestScoreLable = b.LabelObject(card, "NewBest", "", {0, 70, 0}, 100, st.accentText, d + 2);
    screen->_scoreLable = b.LabelObject(card, "Score", "", {0, 80, 0}, 84, st.cardText, d + 2);
    screen->_cupIconObj = b.SpriteObject(card, "Cup", "cup", {-76, -36, 0}, 48, 48, st.cup, d + 2)->gameObject();
    screen->_bestScoreLable = b.LabelObject(card, "Best", "", {24, -36, 0}, 40, st.cardText, d + 2);
    screen->_bestScoreLable->width = 200;

    // The game's own figures, in a row of three along the foot of the card: the value over its caption.
    struct Figure {
        const char* name;
        const char* caption;
        // Points at the handler's own field, so the loop below can store the new label straight
        // into it. The handler must therefore exist before this table is built.
        Label** label;
    } figures[] = {{"Lines", "Lines", &screen->_linesLable},
                   {"Chain", "Longest chain", &screen->_chainLable},
                   {"Tiles", "Tiles", &screen->_tilesLable}};
    // The count must match the table above. The figures stand at x = -130, 0 and 130; captions 126
    // wide leave 4 units between them and stay within the card, reaching 193 of its 210.
    for (int i = 0; i < 3; ++i) {
        GameObject* figure = b.Object(card, figures[i].name, {130.0f * static_cast<float>(i - 1), -150, 0});
        *figures[i].label = b.LabelObject(figure, "Value", "", {0, 16, 0}, 40, st.cardText, d + 2);
        Label* caption =
            b.LabelObject(figure, "Caption", figures[i].caption, {0, -26, 0}, 20, st.cardText, d + 2, false);
        caption->width = 126;
    }

    TweenPosition* slide = b.SlidingGroup(root, "Buttons");
    GameObject* g = slide->gameObject();
    b.RoundButton(g, "Menu", {-140, -262, 0}, 112, Builder::Kind::Secondary, "home", d + 2,
                  [screen] { screen->Menu(); });
    // The middle button is larger: it reaches 62 from the centre and its neighbours begin at 84,
    // which leaves 22 units between them.
    b.RoundButton(g, "Replay", {0, -262, 0}, 124, Builder::Kind::Primary, "restart", d + 2,
                  [screen] { screen->Replay(); });
    b.RoundButton(g, "Share", {140, -262, 0}, 112, Builder::Kind::Secondary, "share", d + 2,
                  [screen] { screen->ShareBtn(); });
    screen->_BtnsTweenPos = slide;

    ctx.named["GameOverScreen"] = root;
    ctx.named["GameOverBG"] = cover->gameObject();
}

// The question before a press that throws a game away, over the pause and settings screens: a card with
// the question and its two answers on a dimmed screen that keeps touches from what lies below.
void BuildConfirm(SceneContext& ctx, Builder& b) {
    const Style& st = b.style;
    // Registered last among the screens and placed furthest forward of them, as it can open over
    // both pause and settings.
    GameObject* root = b.Object(ctx.screens, "ConfirmBox", {0, 0, -120});
    root->AddComponent<ScreenCover>();
    const int d = kConfirmDepth;
    b.Cover(root, "ConfirmDim", st.dim, d);
    auto* box = root->AddComponent<Confirm_Handler>();

    // Card, texts and answers share this group so that the scale tween moves them as one, while
    // the dimming stays outside it and keeps covering the screen.
    GameObject* group = b.Object(root, "Group", {0, 20, 0});
    auto* pop = group->AddComponent<TweenScale>();
    pop->curve = st.fadeCurve;
    pop->setEnabled(false);
    box->_popTween = pop;

    b.Card(group, "Card", {0, 0, -1}, 360, 290, d + 1);
    b.LabelObject(group, "Title", "Start over?", {0, 92, -1}, 40, st.cardText, d + 2);
    b.LabelObject(group, "Text", "This game will be lost.", {0, 40, -1}, 26, st.cardSubtle, d + 2, false);

    // The name serves as object name and visible caption alike, so rewording an answer also
    // renames its object. At x = -80 and 80 the 140-wide buttons leave 20 units between them.
    auto answer = [&](const char* name, float x, bool primary, std::function<void()> click) {
        // The plain answer takes the on-card colours, since it lies on the card and would be lost
        // in the secondary ones.
        const Color body = primary ? st.primary : st.onCard;
        const Color pressed = primary ? st.primaryPressed : st.onCardPressed;
        b.SpriteObject(group, std::string(name) + "Shadow", "panel", {x, -64, -1}, 140, 92, st.shadow, d + 1);
        GameObject* o =
            b.ButtonObject(group, name, {x, -58, -1}, "panel", 140, 92, body, pressed, d + 2, std::move(click));
        b.LabelObject(o, "Caption", name, {0, 0, 0}, 32, primary ? st.primaryIcon : st.secondaryIcon, d + 3);
    };
    answer("No", -80, false, [box] { box->NoBtn(); });
    answer("Yes", 80, true, [box] { box->YesBtn(); });

    ctx.named["ConfirmBox"] = root;
}

// Two confetti cannons in the bottom corners and a burst of stars above the score.
void BuildCelebration(SceneContext& ctx, Builder& b) {
    const SceneValues& v = ctx.values;
    // Beside the screens rather than among them: it is not a screen and is never hidden.
    GameObject* root = b.Object(ctx.uiRoot, "Celebration", {0, 0, -250});
    auto* handler = root->AddComponent<Particles_Handler>();
    const std::vector<Color32> confetti = v.Colours(kSection, "confettiColours",
                                                    {{255, 194, 51, 255},
                                                     {255, 107, 107, 255},
                                                     {82, 196, 245, 255},
                                                     {143, 212, 126, 255},
                                                     {231, 99, 168, 255},
                                                     {255, 255, 255, 255}},
                                                    1);
    // The scene values give Color32, while the particle systems take Color, so the list is
    // converted once and copied into both cannons.
    std::vector<Color> colours;
    for (Color32 c : confetti) colours.push_back(Color::From(c));

    // Adds one cannon below the middle of the screen's height at the given x. Everything but name,
    // position and angle is shared, so a change here alters both sides alike.
    auto cannon = [&](const char* name, float x, float angle) {
        auto* p = b.Object(root, name, {x, -460, 0})->AddComponent<ParticleSystem>();
        // The count is per cannon: the default of 70 makes 140 pieces from the two together.
        p->burstCount = v.Int(kSection, "cannonCount", 70, 1, 500);
        // Steep and fast, so the paper climbs along the sides to the top and drifts down over the screen.
        p->lifetime = 2.6f;
        p->lifetimeJitter = 0.2f;
        p->speedMin = 1500;
        p->speedMax = 2200;
        p->angle = angle;
        p->spread = 10;
        p->gravity = -800;
        p->drag = 1.4f;
        p->sizeStart = 24;
        p->sizeEnd = 18;
        p->sizeJitter = 0.35f;
        p->flutter = 90;
        p->depth = kCelebrationDepth;
        p->colors = colours;
        p->sprites = {"rect", "rect", "round", "star"};
        handler->_particlesArray.push_back(p);
    };
    // The angles 80 and 100 lie 10 to either side of 90, which makes the two cannons mirror
    // images. Changing one calls for the opposite change in the other.
    cannon("CannonLeft", -250, 80);
    cannon("CannonRight", 250, 100);

    auto* stars = b.Object(root, "Stars", {0, 90, 0})->AddComponent<ParticleSystem>();
    stars->burstCount = v.Int(kSection, "starCount", 36, 1, 500);
    stars->lifetime = 1.3f;
    stars->lifetimeJitter = 0.3f;
    stars->speedMin = 180;
    stars->speedMax = 520;
    stars->angle = 90;
    stars->spread = 180;
    stars->gravity = -300;
    stars->drag = 1.6f;
    stars->sizeStart = 30;
    stars->sizeEnd = 8;
    stars->sizeJitter = 0.3f;
    stars->emitRadius = 40;
    stars->depth = kCelebrationDepth;
    stars->colors = {Color::From({255, 214, 90, 255}), Color::From({255, 245, 200, 255}),
                     Color::From({255, 180, 40, 255})};
    stars->sprites = {"star"};
    // Added after the cannons, so the stars are entry 2 of the array, behind entries 0 and 1.
    handler->_particlesArray.push_back(stars);
    ctx.named["Celebration"] = root;
}

// Effects and music each get their own AudioSource, so that looping applies to the music alone and
// an effect does not take over the music's source.
void BuildSound(SceneContext& ctx) {
    GameObject* effects = ctx.scene.CreateObject("SoundEffects");
    auto* source = effects->AddComponent<AudioSource>();
    auto* clips = effects->AddComponent<AudioClip_Manager>();
    clips->audioSource = source;
    clips->btn_Clip = GameSounds::Click();
    clips->slideShape_Clip = GameSounds::Slide();
    clips->pickUp_Clip = GameSounds::PickUp();
    clips->placeShape_Clip = GameSounds::Place();
    clips->placeError_Clip = GameSounds::Error();
    clips->gameover_Clip = GameSounds::GameOver();
    // The field without a number takes variant 0, and the numbered fields take the variant of the
    // same number, 1 to 4.
    clips->deleteLine_Clip = GameSounds::LineClear(0);
    clips->deleteLine_Clip1 = GameSounds::LineClear(1);
    clips->deleteLine_Clip2 = GameSounds::LineClear(2);
    clips->deleteLine_Clip3 = GameSounds::LineClear(3);
    clips->deleteLine_Clip4 = GameSounds::LineClear(4);
    clips->BestScore_Clip = GameSounds::BestScore();
    ctx.named["SoundEffects"] = effects;

    GameObject* music = ctx.scene.CreateObject("Music");
    auto* musicSource = music->AddComponent<AudioSource>();
    musicSource->loop = true;
    music->AddComponent<AudioManager>();
    ctx.named["Music"] = music;
}

// Gives Color_Handler its five tables, each read separately with its built-in table as the
// default. The sprites to be coloured are not set here; LinkScreens adds them once they exist.
void BuildThemes(SceneContext& ctx) {
    const SceneValues& v = ctx.values;
    // The same size goes with all five reads, because the tables are used entry by entry together.
    const size_t n = Color_Handler::kTableSize;
    GameObject* themes = ctx.scene.CreateObject("Themes");
    auto* h = themes->AddComponent<Color_Handler>();
    h->_BackGroundColors = v.Colours(kThemes, "backgroundColors", kBackgroundColors, n);
    h->_gridColors = v.Colours(kThemes, "gridColors", kGridColors, n);
    h->_tileColors = v.Colours(kThemes, "tileColors", kTileColors, n);
    h->_textColors = v.Colours(kThemes, "textColors", kTextColors, n);
    h->_CombineColors = v.Colours(kThemes, "combineColors", kCombineColors, n);
    ctx.named["Themes"] = themes;

    // The game's own background, behind the board; it does not shake with the game layer.
    GameObject* bg = ctx.Named("GameBG");
    // A background already registered under this name is kept as it is, so a second one is never
    // stacked behind the board. A new one hangs under the UI root and not the game layer, which is
    // the part that shakes.
    if (!bg) {
        bg = ctx.scene.CreateObject("GameBG", ctx.uiRoot);
        bg->transform.localPosition = {0, 0, 100};
        auto* s = bg->AddComponent<Sprite>();
        s->spriteName = "rect";
        s->width = kCoverWidth;
        s->height = kCoverHeight;
        s->depth = kGameBGDepth;
        s->color = Color::From(kBackgroundColors[0]);
        ctx.named["GameBG"] = bg;
    }
}

// Tries the registered names first, then searches the scene by object name. The order matters for
// names such as "HeartBG", which exists only as a key, its object being called "Rate". Gives null
// when nothing is found or the object has no Sprite.
Sprite* NamedSprite(const SceneContext& ctx, const char* name) {
    GameObject* o = ctx.Named(name);
    if (!o) o = ctx.scene.Find(name);
    return o ? o->GetComponent<Sprite>() : nullptr;
}

}  // namespace

// Needs ctx.gameLayer, ctx.camera, ctx.uiRoot and ctx.screens to be set beforehand, as they are
// used without a check. Style and Builder live only for this call, so button callbacks must not
// hold on to either; those above capture handlers instead.
void BuildScreens(SceneContext& ctx) {
    const Style style = ReadStyle(ctx.values);
    Builder b{ctx.scene, style};

    BuildSound(ctx);
    BuildThemes(ctx);
    BuildMainMenu(ctx, b);
    BuildSettings(ctx, b);
    BuildGameOver(ctx, b);
    BuildPause(ctx, b);
    BuildConfirm(ctx, b);
    BuildCelebration(ctx, b);

    // The end-of-game shake moves the game layer, which rests at the UI root's origin.
    auto* shake = ctx.gameLayer->AddComponent<ShakeEffect>();
    // Disabled at first, or the effect would be active from the moment the scene starts.
    shake->setEnabled(false);

    ctx.camera->AddComponent<ScaleCamera>()->layoutRoot = ctx.uiRoot;
}

// Passes the finished sprites to the theme handler. "Themes" must already be registered, because
// the result is used without a check.
void LinkScreens(SceneContext& ctx) {
    auto* themes = ctx.Named("Themes")->GetComponent<Color_Handler>();
    themes->_MainMenuBG = NamedSprite(ctx, "MainMenuBG");
    themes->_GameBG = NamedSprite(ctx, "GameBG");
    themes->_PauseBG = NamedSprite(ctx, "PauseBG");
    // None of the builders above makes this object or the two tutorial backgrounds below. A name
    // that nothing has created simply leaves null in its field.
    themes->_GameOverConfirmBG = NamedSprite(ctx, "GameOverConfirmBG");
    themes->_GameOverBG = NamedSprite(ctx, "GameOverBG");
    themes->_TutorialTopBG = NamedSprite(ctx, "TutorialTopBG");
    themes->_TutorialBottomBG = NamedSprite(ctx, "TutorialBottomBG");
    themes->_HeartBG = NamedSprite(ctx, "HeartBG");
    themes->_HeartBorder = NamedSprite(ctx, "HeartBorder");
    // The HUD is optional: without it, or without its HUD_Manager, the score label is left
    // untouched.
    if (ctx.hud)
        if (auto* hud = ctx.hud->GetComponent<HUD_Manager>()) themes->_scoreLabel = hud->_scoreLable;
}

}  // namespace zumlo
