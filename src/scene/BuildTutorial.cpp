#include "pieces/Tutorial_Manager.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "scene/SceneBuilder.h"

namespace zumlo {

namespace {
constexpr const char* kSection = "tutorial";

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
    labelObj->transform.localPosition = {0, 30, 0};
    auto* label = labelObj->AddComponent<Label>();
    label->text = "";
    label->fontSize = 40;
    label->depth = v.Int(kSection, "messageDepth", 45, 0, 199);
    label->width = v.Float(kSection, "messageWidth", 460, 50, 2000);
    label->height = v.Float(kSection, "messageHeight", 110, 10, 1000);
    const float fadeFrom = v.Float(kSection, "messageFadeFrom", 0, 0, 1);
    label->color = Color{1, 1, 1, fadeFrom};
    auto* fade = labelObj->AddComponent<TweenAlpha>();
    fade->from = fadeFrom;
    fade->to = v.Float(kSection, "messageFadeTo", 1, 0, 1);
    fade->duration = 1;
    fade->curve = v.CurveNamed(kSection, "messageFadeCurve", Curves::EaseOut);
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

    ctx.named["Tutorial"] = root;
    ctx.named["TutorialTopBG"] = top->gameObject();
    ctx.named["TutorialBottomBG"] = bottom->gameObject();
}

void LinkTutorial(SceneContext& ctx) { (void)ctx; }

}  // namespace zumlo
