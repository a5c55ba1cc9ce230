/*
 * Builds the objects of the first-game lesson under one root in the game layer: two dark bands, a
 * message label with a fade, an arrow and a skip button. Sizes, places and colours come mostly
 * from the "tutorial" section of the scene values, with the built-in ones as fallback. The pieces
 * are created first and then handed to a Tutorial_Manager on the root, which holds plain pointers
 * to them. The fade and the arrow start switched off.
 */
#include "pieces/Tutorial_Manager.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneParts.h"

#include <algorithm>
#include <cmath>

namespace zumlo {

namespace {
constexpr const char* kSection = "tutorial";

// Both bands read the same width, depth and colour keys, so a change to one of those values alters
// the pair; only the name, height and y differ.
Sprite* MakeBand(SceneContext& ctx, GameObject* parent, const char* name, float y, float height) {
    const SceneValues& v = ctx.values;
    GameObject* band = ctx.scene.CreateObject(name, parent);
    band->transform.localPosition = {0, y, 0};
    auto* sprite = band->AddComponent<Sprite>();
    sprite->spriteName = "rect";
    sprite->width = v.Float(kSection, "bandWidth", 4000, 100, 8000);
    sprite->height = height;
    sprite->depth = v.Int(kSection, "bandDepth", 1, -50, 99);
    sprite->color = Color::From(v.Colour(kSection, "bandColour", {24, 26, 33, 200}));
    return sprite;
}
}  // namespace

// The lesson's panel shares the game layer's origin with the board and the tray, so the hint copies'
// tray-to-board loop lands on the open cells of row 2. The messages sit in a band below the tray, clear of
// the board, the hints and the banner.
void BuildTutorial(SceneContext& ctx) {
    const SceneValues& v = ctx.values;
    GameObject* root = ctx.scene.CreateObject("Tutorial", ctx.gameLayer);

    Sprite* top = MakeBand(ctx, root, "TutorialTopBG", v.Float(kSection, "topBandY", 383, -1000, 1000),
                           v.Float(kSection, "topBandHeight", 196, 0, 1000));
    Sprite* bottom = MakeBand(ctx, root, "TutorialBottomBG", v.Float(kSection, "bottomBandY", -334, -1000, 1000),
                              v.Float(kSection, "bottomBandHeight", 108, 0, 1000));

    GameObject* panel = ctx.scene.CreateObject("Message", root);
    panel->transform.localPosition = {0, v.Float(kSection, "messageY", -364, -1000, 1000), 0};
    GameObject* labelObj = ctx.scene.CreateObject("MessageLabel", panel);
    // With the default messageY of -364 the label lands at -334, the default centre of the bottom
    // band. Moving one of the two values alone takes the text off the band's middle.
    labelObj->transform.localPosition = {0, 30, 0};
    auto* label = labelObj->AddComponent<Label>();
    label->text = "";
    label->fontSize = 40;
    // The arrow and the skip button take their depths from this label further down, so
    // messageDepth shifts them along with the text.
    label->depth = v.Int(kSection, "messageDepth", 45, 0, 199);
    label->width = v.Float(kSection, "messageWidth", 460, 50, 2000);
    label->height = v.Float(kSection, "messageHeight", 110, 10, 1000);
    label->wrap = true;
    // One value sets both the label's resting alpha and the start of the tween, so the text does
    // not jump when the fade begins.
    const float fadeFrom = v.Float(kSection, "messageFadeFrom", 0, 0, 1);
    label->color = Color{1, 1, 1, fadeFrom};
    auto* fade = labelObj->AddComponent<TweenAlpha>();
    fade->from = fadeFrom;
    fade->to = 1;  // fully opaque once faded in
    fade->duration = 1;
    fade->curve = v.CurveNamed(kSection, "messageFadeCurve", Curves::EaseOut);
    // Kept off here so that the fade does not run on the empty text; it has to be enabled when a
    // message is shown.
    fade->setEnabled(false);

    auto* tutorial = root->AddComponent<Tutorial_Manager>();
    tutorial->_scaleCurve = v.CurveNamed(kSection, "scaleCurve", Curves::EaseInOut);
    tutorial->_posCurve = v.CurveNamed(kSection, "posCurve", Curves::EaseInOut);
    tutorial->_textMsg = label;
    tutorial->_topBand = top;
    tutorial->_bottomBand = bottom;
    tutorial->_welcomeDuration = v.Float(kSection, "welcomeDuration", 2, 0.1f, 10);
    tutorial->_lightText = Color::From(v.Colour(kSection, "lightText", {255, 255, 255, 255}));
    tutorial->_darkText = Color::From(v.Colour(kSection, "darkText", {34, 34, 42, 255}));

    // The arrow of messages 3 and 4: across the empty third slot, at the second pair in the tray.
    const Color arrowColour = Color::From(v.Colour(kSection, "arrowColour", {255, 214, 90, 255}));
    const Vec3 from{v.Float(kSection, "arrowFromX", 215, -400, 400), v.Float(kSection, "arrowFromY", -220, -600, 600),
                    0};
    const Vec3 to{v.Float(kSection, "arrowToX", 50, -400, 400), v.Float(kSection, "arrowToY", -220, -600, 600), 0};
    // With the defaults the arrow runs from (215, -220) to (50, -220): dx = -165, dy = 0, length
    // 165 and angle 180 degrees, so it points left. Equal end points give length 0 and angle 0.
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float angle = std::atan2(dy, dx) * 180.0f / 3.14159265f;
    GameObject* arrow = AddObject(ctx.scene, root, "MessageArrow", {0, 0, 0});
    GameObject* shaft = AddObject(ctx.scene, arrow, "Shaft", {(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f, 0});
    shaft->transform.localEulerAngles = {0, 0, angle};
    // The shaft is centred on the midpoint, so taking off 14 shortens it by 7 at each end: 165
    // becomes 151. The lower bound of 1 keeps the width positive when the two ends lie closer than
    // 15.
    AddSprite(shaft, "rect", std::max(length - 14, 1.0f), 7, arrowColour, label->depth);
    GameObject* head = AddObject(ctx.scene, arrow, "Head", to);
    // The head turns by the same angle as the shaft, which relies on the "play" sprite pointing
    // along +x when unrotated.
    head->transform.localEulerAngles = {0, 0, angle};
    AddSprite(head, "play", 34, 34, arrowColour, label->depth);
    // Hiding the parent hides shaft and head together.
    arrow->SetActive(false);
    tutorial->_arrow = arrow;

    // "Skip": straight into a normal game, in the top band between the best score and the board, clear of the HUD.
    GameObject* skip =
        AddObject(ctx.scene, root, "Skip",
                  {v.Float(kSection, "skipX", -170, -400, 400), v.Float(kSection, "skipY", 318, -600, 600), -5});
    const Color skipColour = Color::From(v.Colour(kSection, "skipColour", {60, 64, 80, 255}));
    AddSprite(skip, "panel", 120, 56, skipColour, label->depth);
    AddLabel(AddObject(ctx.scene, skip, "Label", {0, 0, 0}), "Skip", 30, Color{1, 1, 1, 1}, label->depth + 1);
    // The touch area is 88 high over a sprite of 56, so it reaches 16 units above and below what
    // is drawn. Keep that in mind when placing anything tappable near it.
    MakeTappable(skip, 120, 88, skipColour, Color::From(v.Colour(kSection, "skipPressedColour", {90, 94, 110, 255})),
                 [tutorial] { tutorial->Skip(); });

    // Registered by name so that other builders can find these objects through ctx.Named.
    ctx.named["Tutorial"] = root;
    ctx.named["TutorialTopBG"] = top->gameObject();
    ctx.named["TutorialBottomBG"] = bottom->gameObject();
}

// BuildTutorial sets its references while building, so nothing is left to do in the linking pass.
// The cast keeps the unused parameter from raising a warning.
void LinkTutorial(SceneContext& ctx) { (void)ctx; }

}  // namespace zumlo
