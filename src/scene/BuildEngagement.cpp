/*
 * Builds what surrounds a round: the offer to continue after a lost game, the rating box template,
 * the sharing object with its "copied" notice, the haptics and frame rate components and the
 * leaderboard. AddButton makes the buttons of both panels, and the panels share the colours of the
 * "engagement" section. BuildEngagement creates the objects, and LinkEngagement afterwards fills
 * the service facade's empty references with the rating template and the overlay. Draw depths rise
 * from the offer (150 to 155) through the rating box (200 to 204) to the notice (205 and 206), so
 * a later one covers an earlier one.
 */
#include "scene/SceneBuilder.h"
#include "scene/SceneParts.h"

#include <algorithm>

#include "game/GameOver_Confirm_Handler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenCover.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/ShareNotice.h"
#include "services/AppRater.h"
#include "services/CustomHaptic.h"
#include "services/Custom_IDN.h"
#include "services/Custom_Sharing.h"
#include "services/FPSChecker.h"
#include "services/Leaderboard.h"

namespace zumlo {

namespace {
constexpr const char* kSection = "engagement";

Color Ink(Color32 c) { return Color::From(c); }

// A button: its sprite, a collider the size of the sprite (never below thumb size) and a label or icon.
Button* AddButton(SceneContext& ctx, const SceneParts& p, GameObject* parent, const std::string& name, Vec3 pos,
                  float w, float h, Color32 colour, int depth, const std::string& text, const std::string& icon) {
    GameObject* go = p.Object(parent, name, {pos.x, pos.y, pos.z - 5});  // in front of the backdrop's collider
    // An icon button gets the round sprite and a text button the panel sprite. The button's own
    // picture is on this object, with text and icon on children one depth higher.
    p.SpriteOn(go, icon.empty() ? "panel" : "round", w, h, Ink(colour), depth);
    auto* box = go->AddComponent<BoxCollider>();
    // Each side is raised to 88 on its own: the 72 by 72 close button gets an 88 by 88 touch area,
    // while a 280 by 96 button keeps its size.
    box->size = {std::max(w, 88.0f), std::max(h, 88.0f), 10};
    auto* button = go->AddComponent<Button>();
    const Color ink = Ink(ctx.values.Colour(kSection, "buttonTextColour", {255, 255, 255, 255}));
    if (!text.empty())
        p.LabelOn(p.Object(go, "Label", {0, 0, 0}), text, ctx.values.Int(kSection, "buttonFontSize", 34, 8, 120), ink,
                  depth + 1);
    // The icon takes 55 percent of the button, so a 72 unit button carries one of 39.6 units and a
    // rim stays visible around it.
    if (!icon.empty()) p.SpriteOn(p.Object(go, "Icon", {0, 0, 0}), icon, w * 0.55f, h * 0.55f, ink, depth + 1);
    return button;
}

// The panel is built at its resting place above the screen, and its tween later brings it to the
// shown position. Everything in the offer is a child of the panel and so moves with it.
void BuildContinueOffer(SceneContext& ctx) {
    auto& v = ctx.values;
    const SceneParts p{ctx.scene, 0};
    GameObject* panel = p.Object(ctx.screens, "GameOverConfirm", GameOver_Confirm_Handler::AbovePosition);
    panel->AddComponent<ScreenCover>();

    // A dimmed full-screen backdrop whose collider keeps taps off the board while the offer is up.
    GameObject* shade = p.Object(panel, "Shade", {0, -GameOver_Confirm_Handler::ShownPosition.y, 0});
    Sprite* shadeSprite = p.SpriteOn(shade, "rect", kCoverWidth, kCoverHeight,
                                     Ink(v.Colour(kSection, "shadeColour", {0, 0, 0, 140})), 150);
    shade->AddComponent<BoxCollider>()->size = {kCoverWidth, kCoverHeight, 10};

    const float w = v.Float(kSection, "panelWidth", 440, 200, 540);
    const float h = v.Float(kSection, "panelHeight", 400, 200, 900);
    p.SpriteOn(panel, "panel", w, h, Ink(v.Colour(kSection, "panelColour", {45, 49, 62, 255})), 151);

    const Color32 ink = v.Colour(kSection, "textColour", {255, 255, 255, 255});
    // Title and close button are placed from the card's top edge and follow its height: at 400 the
    // title is at 200 - 70 = 130.
    p.LabelOn(p.Object(panel, "Title", {0, h / 2 - 70, 0}), "Continue?", v.Int(kSection, "titleFontSize", 48, 8, 120),
              Ink(ink), 153);

    // The countdown bar: a track and the fill that runs down to empty.
    const float barW = v.Float(kSection, "barWidth", 340, 50, 520);
    const float barH = v.Float(kSection, "barHeight", 26, 4, 100);
    // The bar's centre is 40 above the card's middle. At the default height of 26 its top edge is
    // at 53, and the reason text above it is centred at 40 + 13 + 28 = 81, so a taller bar pushes
    // the text up.
    GameObject* track = p.Object(panel, "BarTrack", {0, 40, 0});
    p.SpriteOn(track, "bar", barW, barH, Ink(v.Colour(kSection, "barTrackColour", {25, 27, 35, 255})), 152);
    GameObject* fill = p.Object(track, "Bar", {0, 0, 0});
    // The fill has the same size and centre as the track and is drawn one depth above it, so a
    // full bar covers the track completely. The handler receives this sprite, not the track.
    Sprite* bar = p.SpriteOn(fill, "bar", barW, barH, Ink(v.Colour(kSection, "barColour", {255, 200, 60, 255})), 153);

    // Why the game stopped, just above the countdown, and what continuing costs, on the button.
    p.LabelOn(p.Object(panel, "NoMoreMoves", {0, 40 + barH / 2 + 28, 0}), "No more moves",
              v.Int(kSection, "reasonFontSize", 30, 8, 120), Ink(ink), 153);
    Button* ok = AddButton(ctx, p, panel, "Continue", {0, -60, 0}, v.Float(kSection, "continueWidth", 280, 88, 500), 96,
                           v.Colour(kSection, "continueColour", {76, 175, 80, 255}), 154, "Watch a video", "");
    // Set 40 units in from the card's top right corner: on a card of 440 by 400 that is {180,
    // 160}, and the 72 unit sprite ends at 216, just inside the edge at 220.
    Button* close = AddButton(ctx, p, panel, "Close", {w / 2 - 40, h / 2 - 40, 0}, 72, 72,
                              v.Colour(kSection, "closeColour", {90, 94, 110, 255}), 154, "", "close");

    auto* tween = panel->AddComponent<TweenPosition>();
    tween->duration = v.Float(kSection, "slideDuration", 0.35f, 0.01f, 0.5f);
    tween->curve = v.CurveNamed(kSection, "slideCurve", Curves::EaseOut);
    // Both ends are the handler's own constants, the same ones used to place the panel and the
    // shade, so the three stay in step if a position changes.
    tween->from = GameOver_Confirm_Handler::AbovePosition;
    tween->to = GameOver_Confirm_Handler::ShownPosition;
    // Kept off until the offer is wanted; an enabled tween would slide the panel in at once.
    tween->setEnabled(false);

    auto* offer = panel->AddComponent<GameOver_Confirm_Handler>();
    offer->_tweenPos = tween;
    offer->_barSprite = bar;
    // Both buttons look the handler up when clicked and do nothing if there is none.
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

// Makes a template, not a live box: it is stored below ctx.templates and reaches the facade
// through LinkEngagement.
void BuildRateBox(SceneContext& ctx) {
    Scene& s = ctx.scene;
    auto& v = ctx.values;
    const SceneParts p{s, 0};
    GameObject* box = s.CreateTemplate("AndroidRateBox", ctx.templates);
    box->AddComponent<ScreenCover>();
    // The dimmed backdrop sits on a child: a widget's alpha would fade everything below it.
    GameObject* shade = p.Object(box, "Shade", {0, 0, 0});
    p.SpriteOn(shade, "rect", kCoverWidth, kCoverHeight, Ink(v.Colour(kSection, "shadeColour", {0, 0, 0, 140})), 200);
    // The collider is on the box itself and spans the whole cover, so taps beside the card do not
    // reach what lies behind. The buttons still get theirs because AddButton places them 5 units
    // nearer.
    box->AddComponent<BoxCollider>()->size = {kCoverWidth, kCoverHeight, 10};
    GameObject* card = p.Object(box, "Card", {0, 0, 0});
    const float w = v.Float(kSection, "rateWidth", 420, 200, 540);
    const float h = v.Float(kSection, "rateHeight", 340, 200, 900);
    p.SpriteOn(card, "panel", w, h, Ink(v.Colour(kSection, "panelColour", {45, 49, 62, 255})), 201);
    GameObject* stars = p.Object(box, "Star", {0, h / 2 - 60, 0});
    p.SpriteOn(stars, "star", 64, 64, Ink(v.Colour(kSection, "starColour", {255, 200, 60, 255})), 202);
    p.LabelOn(p.Object(box, "GameName", {0, 10, 0}), "", v.Int(kSection, "rateFontSize", 38, 8, 120),
              Ink(v.Colour(kSection, "textColour", {255, 255, 255, 255})), 202);
    // The two buttons are 150 wide and centred at -90 and 90, so they span -165 to -15 and 15 to
    // 165 with a gap of 30 between them. Their height follows the card: at 340 they are centred at
    // -170 + 70 = -100.
    AddButton(ctx, p, box, "YesBtn", {-90, -h / 2 + 70, 0}, 150, 88,
              v.Colour(kSection, "continueColour", {76, 175, 80, 255}), 203, "Yes", "");
    AddButton(ctx, p, box, "NoBtn", {90, -h / 2 + 70, 0}, 150, 88,
              v.Colour(kSection, "closeColour", {90, 94, 110, 255}), 203, "No", "");
    // LinkEngagement asks for the template under this exact name.
    ctx.named["AndroidRateBoxTemplate"] = box;
}

}  // namespace

// The services object has to be registered before this runs; otherwise the haptics end up on a
// separate object.
void BuildEngagement(SceneContext& ctx) {
    Scene& s = ctx.scene;
    BuildContinueOffer(ctx);
    BuildRateBox(ctx);

    // The probe and the haptics sit on the services object, where the facade expects them; without one they
    // get an object of their own.
    GameObject* services = ctx.Named("Services");
    GameObject* host = services ? services : s.CreateObject("Haptics");
    // Each component is added just once, so one already placed on the services object, with its
    // settings, is kept.
    if (!host->GetComponent<CustomHaptic>()) host->AddComponent<CustomHaptic>();
    if (!host->GetComponent<FPSChecker>()) host->AddComponent<FPSChecker>();

    GameObject* sharing = s.CreateObject("Sharing");
    auto* share = sharing->AddComponent<Custom_Sharing>();
    const Color32 icon = ctx.values.Colour(kSection, "shareIconColour", {255, 200, 60, 255});
    // Width and height read the same key, which keeps the icon square.
    share->iconShare =
        Texture2D::Solid(ctx.values.Int(kSection, "shareIconSize", 128, 16, 1024),
                         ctx.values.Int(kSection, "shareIconSize", 128, 16, 1024), icon.r, icon.g, icon.b, icon.a);
    ctx.named["Sharing"] = sharing;

    // Just below the result card's buttons (above the ad banner, even in a wide window), in front of every screen.
    auto& v = ctx.values;
    const SceneParts p{s, 0};
    GameObject* noticeRoot = p.Object(ctx.overlay, "ShareNotice", {0, 0, 0});
    // The component sits on the root, which stays active, and the card is a child. On the hidden
    // card its Update would not run, and no copied share would ever bring the notice up.
    auto* notice = noticeRoot->AddComponent<ShareNotice>();
    // Replaces the duration set in the notice's constructor, so the configured value wins.
    notice->_duration = v.Float(kSection, "shareNoticeSeconds", 1.6f, 0.5f, 10.0f);
    GameObject* card = p.Object(noticeRoot, "Card", {0, v.Float(kSection, "shareNoticeY", -350, -500, 500), 0});
    p.SpriteOn(card, "bar", v.Float(kSection, "shareNoticeWidth", 330, 100, 540), 48,
               Ink(v.Colour(kSection, "shareNoticeColour", {251, 250, 247, 255})), 205);
    p.LabelOn(p.Object(card, "Label", {0, 0, 0}), "Copied to the clipboard",
              v.Int(kSection, "shareNoticeFontSize", 24, 8, 80),
              Ink(v.Colour(kSection, "shareNoticeTextColour", {31, 36, 48, 255})), 206);
    // TimedShow::Show looks for this tween on the card to play the pop; without it the card would
    // still appear, but with no animation.
    card->AddComponent<TweenScale>()->setEnabled(false);
    card->SetActive(false);
    notice->_card = card;

    GameObject* board = s.CreateObject("Leaderboard");
    board->AddComponent<Leaderboard>();
    ctx.named["Leaderboard"] = board;
}

// Runs after BuildEngagement, since it needs the rating template's name to be registered.
// References already set on the facade are kept, and without a services object or facade nothing
// happens.
void LinkEngagement(SceneContext& ctx) {
    GameObject* services = ctx.Named("Services");
    if (auto* facade = services ? services->GetComponent<Custom_IDN>() : nullptr) {
        if (!facade->AndroidRateBoxTemplate) facade->AndroidRateBoxTemplate = ctx.Named("AndroidRateBoxTemplate");
        if (!facade->overlayParent) facade->overlayParent = ctx.overlay;
    }
}

}  // namespace zumlo
