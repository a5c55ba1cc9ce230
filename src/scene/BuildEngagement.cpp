#include "scene/SceneBuilder.h"
#include "scene/SceneParts.h"

#include <algorithm>

#include "game/GameOver_Confirm_Handler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "services/AppRater.h"
#include "services/CustomHaptic.h"
#include "services/Custom_IDN.h"
#include "services/Custom_Sharing.h"
#include "services/FPSChecker.h"
#include "services/Leaderboard.h"

namespace zumlo {

namespace {
constexpr const char* kSection = "engagement";

Sprite* AddSprite(GameObject* go, const std::string& name, float w, float h, int depth, Color32 colour) {
    return zumlo::AddSprite(go, name, w, h, Color::From(colour), depth);
}

Label* AddLabel(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                int depth, Color32 colour) {
    return zumlo::AddLabel(scene.CreateObject(name, parent), text, fontSize, Color::From(colour), depth);
}

// A button: its sprite, a collider the size of the sprite (never below thumb size) and a label or icon.
Button* AddButton(SceneContext& ctx, GameObject* parent, const std::string& name, Vec3 pos, float w, float h, int depth,
                  Color32 colour, const std::string& text, const std::string& icon) {
    Scene& s = ctx.scene;
    GameObject* go = s.CreateObject(name, parent);
    go->transform.localPosition = {pos.x, pos.y, pos.z - 5};  // in front of the backdrop's collider
    AddSprite(go, icon.empty() ? "panel" : "round", w, h, depth, colour);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {std::max(w, 88.0f), std::max(h, 88.0f), 10};
    auto* button = go->AddComponent<Button>();
    const Color32 ink = ctx.values.Colour(kSection, "buttonTextColour", {255, 255, 255, 255});
    if (!text.empty())
        AddLabel(s, go, "Label", text, ctx.values.Int(kSection, "buttonFontSize", 34, 8, 120), depth + 1, ink);
    if (!icon.empty()) {
        GameObject* iconObj = s.CreateObject("Icon", go);
        AddSprite(iconObj, icon, w * 0.55f, h * 0.55f, depth + 1, ink);
    }
    return button;
}

void BuildContinueOffer(SceneContext& ctx) {
    Scene& s = ctx.scene;
    auto& v = ctx.values;
    GameObject* panel = s.CreateObject("GameOverConfirm", ctx.screens);
    panel->transform.localPosition = GameOver_Confirm_Handler::AbovePosition;

    // A dimmed full-screen backdrop whose collider keeps taps off the board while the offer is up.
    GameObject* shade = s.CreateObject("Shade", panel);
    shade->transform.localPosition = {0, -GameOver_Confirm_Handler::ShownPosition.y, 0};
    Sprite* shadeSprite =
        AddSprite(shade, "rect", kCoverWidth, kCoverHeight, 150, v.Colour(kSection, "shadeColour", {0, 0, 0, 140}));
    shade->AddComponent<BoxCollider>()->size = {kCoverWidth, kCoverHeight, 10};

    const float w = v.Float(kSection, "panelWidth", 440, 200, 540);
    const float h = v.Float(kSection, "panelHeight", 400, 200, 900);
    AddSprite(panel, "panel", w, h, 151, v.Colour(kSection, "panelColour", {45, 49, 62, 255}));

    const Color32 ink = v.Colour(kSection, "textColour", {255, 255, 255, 255});
    Label* title = AddLabel(s, panel, "Title", "Continue?", v.Int(kSection, "titleFontSize", 48, 8, 120), 153, ink);
    title->transform().localPosition = {0, h / 2 - 70, 0};

    // The countdown bar: a track and the fill that runs down to empty.
    const float barW = v.Float(kSection, "barWidth", 340, 50, 520);
    const float barH = v.Float(kSection, "barHeight", 26, 4, 100);
    GameObject* track = s.CreateObject("BarTrack", panel);
    track->transform.localPosition = {0, 40, 0};
    AddSprite(track, "bar", barW, barH, 152, v.Colour(kSection, "barTrackColour", {25, 27, 35, 255}));
    GameObject* fill = s.CreateObject("Bar", track);
    Sprite* bar = AddSprite(fill, "bar", barW, barH, 153, v.Colour(kSection, "barColour", {255, 200, 60, 255}));

    // Why the game stopped, just above the countdown, and what continuing costs, on the button.
    Label* reason =
        AddLabel(s, panel, "NoMoreMoves", "No more moves", v.Int(kSection, "reasonFontSize", 30, 8, 120), 153, ink);
    reason->transform().localPosition = {0, 40 + barH / 2 + 28, 0};
    Button* ok = AddButton(ctx, panel, "Continue", {0, -60, 0}, v.Float(kSection, "continueWidth", 320, 88, 500), 96,
                           154, v.Colour(kSection, "continueColour", {76, 175, 80, 255}), "Watch a video", "");
    Button* close = AddButton(ctx, panel, "Close", {w / 2 - 40, h / 2 - 40, 0}, 72, 72, 154,
                              v.Colour(kSection, "closeColour", {90, 94, 110, 255}), "", "close");

    auto* tween = panel->AddComponent<TweenPosition>();
    tween->duration = v.Float(kSection, "slideDuration", 0.35f, 0.01f, 0.5f);
    tween->curve = v.CurveNamed(kSection, "slideCurve", Curves::EaseOut);
    tween->from = GameOver_Confirm_Handler::AbovePosition;
    tween->to = GameOver_Confirm_Handler::ShownPosition;
    tween->setEnabled(false);

    auto* offer = panel->AddComponent<GameOver_Confirm_Handler>();
    offer->_tweenPos = tween;
    offer->_barSprite = bar;
    ok->onClick.push_back([] {
        if (GameOver_Confirm_Handler::_instance) GameOver_Confirm_Handler::_instance->OkBtn();
    });
    close->onClick.push_back([] {
        if (GameOver_Confirm_Handler::_instance) GameOver_Confirm_Handler::_instance->Close();
    });

    ctx.named["GameOverConfirm"] = panel;
    // The themes recolour the backdrop (their background colour, translucent); the card keeps its own.
    ctx.named["GameOverConfirmBG"] = shadeSprite->gameObject();
}

void BuildRateBox(SceneContext& ctx) {
    Scene& s = ctx.scene;
    auto& v = ctx.values;
    GameObject* box = s.CreateTemplate("AndroidRateBox", ctx.templates);
    // The dimmed backdrop sits on a child: a widget's alpha would fade everything below it.
    GameObject* shade = s.CreateObject("Shade", box);
    AddSprite(shade, "rect", kCoverWidth, kCoverHeight, 200, v.Colour(kSection, "shadeColour", {0, 0, 0, 140}));
    box->AddComponent<BoxCollider>()->size = {kCoverWidth, kCoverHeight, 10};
    GameObject* card = s.CreateObject("Card", box);
    const float w = v.Float(kSection, "rateWidth", 420, 200, 540);
    const float h = v.Float(kSection, "rateHeight", 340, 200, 900);
    AddSprite(card, "panel", w, h, 201, v.Colour(kSection, "panelColour", {45, 49, 62, 255}));
    GameObject* stars = s.CreateObject("Star", box);
    stars->transform.localPosition = {0, h / 2 - 60, 0};
    AddSprite(stars, "star", 64, 64, 202, v.Colour(kSection, "starColour", {255, 200, 60, 255}));
    Label* title = AddLabel(s, box, "GameName", "", v.Int(kSection, "rateFontSize", 38, 8, 120), 202,
                            v.Colour(kSection, "textColour", {255, 255, 255, 255}));
    title->transform().localPosition = {0, 10, 0};
    AddButton(ctx, box, "YesBtn", {-90, -h / 2 + 70, 0}, 150, 88, 203,
              v.Colour(kSection, "continueColour", {76, 175, 80, 255}), "Yes", "");
    AddButton(ctx, box, "NoBtn", {90, -h / 2 + 70, 0}, 150, 88, 203,
              v.Colour(kSection, "closeColour", {90, 94, 110, 255}), "No", "");
    ctx.named["AndroidRateBoxTemplate"] = box;
}

}  // namespace

void BuildEngagement(SceneContext& ctx) {
    Scene& s = ctx.scene;
    BuildContinueOffer(ctx);
    BuildRateBox(ctx);

    // The probe and the haptics sit on the services object, where the facade expects them; without one they
    // get an object of their own.
    GameObject* services = ctx.Named("Services");
    GameObject* host = services ? services : s.CreateObject("Haptics");
    if (!host->GetComponent<CustomHaptic>()) host->AddComponent<CustomHaptic>();
    if (!host->GetComponent<FPSChecker>()) host->AddComponent<FPSChecker>();

    GameObject* sharing = s.CreateObject("Sharing");
    auto* share = sharing->AddComponent<Custom_Sharing>();
    const Color32 icon = ctx.values.Colour(kSection, "shareIconColour", {255, 200, 60, 255});
    share->iconShare =
        Texture2D::Solid(ctx.values.Int(kSection, "shareIconSize", 128, 16, 1024),
                         ctx.values.Int(kSection, "shareIconSize", 128, 16, 1024), icon.r, icon.g, icon.b, icon.a);
    ctx.named["Sharing"] = sharing;

    GameObject* board = s.CreateObject("Leaderboard");
    board->AddComponent<Leaderboard>();
    ctx.named["Leaderboard"] = board;
}

void LinkEngagement(SceneContext& ctx) {
    GameObject* services = ctx.Named("Services");
    if (auto* facade = services ? services->GetComponent<Custom_IDN>() : nullptr) {
        if (!facade->AndroidRateBoxTemplate) facade->AndroidRateBoxTemplate = ctx.Named("AndroidRateBoxTemplate");
        if (!facade->overlayParent) facade->overlayParent = ctx.overlay;
    }
}

}  // namespace zumlo
