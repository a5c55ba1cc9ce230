#include <sstream>

#include "platform/physics/BoxCollider.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenCover.h"
#include "platform/ui/Widget.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneParts.h"
#include "services/AdScreen.h"
#include "services/Custom_IDN.h"
#include "services/GDPR.h"
#include "services/ServiceLoop.h"

namespace zumlo {

namespace {

constexpr const char* kSection = "services";

// Overlay depths: the consent popup, the banner and its border, then the full-screen ad over everything.
constexpr int kConsentDepth = 220;
constexpr int kBannerDepth = 240;
constexpr int kAdDepth = 300;

// Wider and taller than any supported screen.

// Countries whose law asks for consent to personalised ads and analytics: the European Economic Area, the
// United Kingdom and Switzerland.
constexpr const char* kConsentCountries =
    "AT,BE,BG,HR,CY,CZ,DK,EE,FI,FR,DE,GR,HU,IE,IT,LV,LT,LU,MT,NL,PL,PT,RO,SK,SI,ES,SE,IS,LI,NO,GB,CH";

std::vector<std::string> SplitCodes(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string code;
    while (std::getline(in, code, ',')) {
        const auto b = code.find_first_not_of(" \t");
        const auto e = code.find_last_not_of(" \t");
        if (b != std::string::npos) out.push_back(code.substr(b, e - b + 1));
    }
    return out;
}

// The services' pieces on top of the shared ones: colours of this section and panel buttons with a text.
struct Maker : SceneParts {
    Maker(Scene& scene, const SceneValues& v) : SceneParts(scene, 440), v(v) {}
    const SceneValues& v;

    Color colour(const char* key, Color32 def) const { return Color::From(v.Colour(kSection, key, def)); }

    // Pressing darkens the panel a little.
    GameObject* TextButton(GameObject* parent, const std::string& name, const std::string& text, Vec3 pos, float w,
                           float h, Color body, Color textColour, int depth, std::function<void()> onClick) const {
        GameObject* o =
            ButtonObject(parent, name, pos, "panel", w, h, body,
                         {body.r * 0.85f, body.g * 0.85f, body.b * 0.85f, body.a}, depth, std::move(onClick));
        if (!text.empty()) LabelObject(o, "Label", text, {0, 0, 0}, 30, textColour, depth + 1);
        return o;
    }
};

// The consent screen, as a template the facade copies at start-up. The buttons reach the screen through its
// shared instance, so a copy needs no rebinding.
GameObject* BuildConsentTemplate(SceneContext& ctx, const Maker& p) {
    GameObject* root = ctx.scene.CreateTemplate("GDPR", ctx.templates);
    root->AddComponent<ScreenCover>();
    auto* gdpr = root->AddComponent<GDPR>();
    gdpr->GDPR_RequireCountryList = SplitCodes(ctx.values.String(kSection, "consentCountries", kConsentCountries));

    GameObject* popup = p.Object(root, "Popup", {0, 0, -20});
    p.Cover(popup, "Dim", p.colour("consentDim", {0, 0, 0, 170}), kConsentDepth);
    const float w = ctx.values.Float(kSection, "consentWidth", 460, 300, 520);
    const float h = ctx.values.Float(kSection, "consentHeight", 520, 360, 800);
    GameObject* panel = p.SpriteObject(popup, "Panel", "panel", {0, 20, -10}, w, h,
                                       p.colour("consentPanel", {250, 247, 240, 255}), kConsentDepth + 1)
                            ->gameObject();
    const Color text = p.colour("consentText", {40, 40, 52, 255});
    gdpr->TitleText = p.LabelObject(panel, "Title", "GDPR", {0, h / 2 - 50, 0}, 34, text, kConsentDepth + 2);
    const char* lines[] = {"We and our partners use data from this", "device to show you personalised ads and",
                           "to learn how the game is played.",       "",
                           "You can change your choice at any time", "in Settings."};
    float y = h / 2 - 110;
    for (const char* line : lines) {
        if (*line) p.LabelObject(panel, "Text", line, {0, y, 0}, 21, text, kConsentDepth + 2, false);
        y -= 30;
    }
    const Color accept = p.colour("acceptButton", {76, 175, 80, 255});
    const Color reject = p.colour("rejectButton", {120, 124, 140, 255});
    const Color white{1, 1, 1, 1};
    // The lowest button keeps clear of the card's rounded corners, whose radius is a tenth of its shorter side.
    const float privacyY = -h / 2 + 36 + 44;
    const float by = privacyY + 100;
    p.TextButton(panel, "Accept", "Accept", {-w / 4 + 6, by, 0}, w / 2 - 36, 88, accept, white, kConsentDepth + 3, [] {
        if (GDPR* g = GDPR::Instance()) g->AcceptBtnClick();
    });
    p.TextButton(panel, "Reject", "Reject", {w / 4 - 6, by, 0}, w / 2 - 36, 88, reject, white, kConsentDepth + 3, [] {
        if (GDPR* g = GDPR::Instance()) g->RejectBtnClick();
    });
    p.TextButton(panel, "Privacy", "Privacy", {0, privacyY, 0}, w - 60, 88,
                 p.colour("privacyButton", {232, 228, 218, 255}), text, kConsentDepth + 3, [] {
                     if (GDPR* g = GDPR::Instance()) g->PrivacyPolicyClick();
                 });
    gdpr->ChildObjGDPR = popup;
    return root;
}

// The frame drawn around the bottom banner; the facade copies it when it asks for the banner.
GameObject* BuildBorderTemplate(SceneContext& ctx, const Maker& p, float bannerY, float bannerH) {
    GameObject* root = ctx.scene.CreateTemplate("BorderBanner", ctx.templates);
    root->transform.localPosition = {0, bannerY, -5};
    p.SpriteOn(root, "rect", kCoverWidth, bannerH + 8, p.colour("bannerBorder", {14, 15, 20, 255}), kBannerDepth);
    // Around the strip, which lies along the bottom edge of every screen shape.
    root->AddComponent<BottomAnchor>()->offset = bannerH / 2;
    return root;
}

// The banner strip and the full-screen ad view of the ad network.
GameObject* BuildAdViews(SceneContext& ctx, const Maker& p, float bannerY, float bannerH) {
    GameObject* root = p.Object(ctx.overlay, "Ads", {0, 0, -10});
    auto* view = root->AddComponent<AdScreen>();

    const float bannerW = ctx.values.Float(kSection, "bannerWidth", 440, 200, 520);
    GameObject* strip = p.Object(root, "AdBanner", {0, bannerY, -10});
    p.SpriteOn(strip, "rect", bannerW, bannerH, p.colour("bannerColour", {236, 239, 244, 255}), kBannerDepth + 1);
    strip->AddComponent<BoxCollider>()->size = {bannerW, bannerH, 10};
    strip->AddComponent<Button>()->onClick.push_back([view] { view->BannerClick(); });
    // Its lower edge on the screen's, as a phone's banner view is; a tall screen leaves no strip below it.
    strip->AddComponent<BottomAnchor>()->offset = bannerH / 2;
    p.LabelObject(strip, "Label", "Ad  ·  Zumlo local ad network", {0, 0, 0}, 20,
                  p.colour("bannerText", {70, 74, 90, 255}), kBannerDepth + 2, false);
    strip->SetActive(false);
    view->bannerStrip = strip;

    GameObject* full = p.Object(root, "AdFullScreen", {0, 0, -40});
    full->AddComponent<ScreenCover>();
    Sprite* backdrop = p.Cover(full, "Backdrop", p.colour("adBackdrop", {18, 20, 28, 255}), kAdDepth);
    backdrop->gameObject()->AddComponent<Button>()->onClick.push_back([view] { view->AdClick(); });
    const Color text = p.colour("adText", {235, 238, 245, 255});
    view->titleLabel = p.LabelObject(full, "Title", "Advertisement", {0, 120, -5}, 40, text, kAdDepth + 1);
    p.LabelObject(full, "Subtitle", "Zumlo local ad network", {0, 60, -5}, 24, text, kAdDepth + 1, false);
    view->countdownLabel = p.LabelObject(full, "Countdown", "", {0, -40, -5}, 30,
                                         p.colour("adCountdown", {255, 200, 60, 255}), kAdDepth + 1);
    view->closeButton =
        p.TextButton(full, "Close", "Close", {0, -200, -5}, 220, 88, p.colour("adClose", {240, 80, 80, 255}),
                     {1, 1, 1, 1}, kAdDepth + 2, [view] { view->CloseClick(); });
    full->SetActive(false);
    view->fullScreen = full;
    return root;
}

}  // namespace

void BuildServices(SceneContext& ctx) {
    Scene& s = ctx.scene;
    Maker p{s, ctx.values};
    const float bannerY = ctx.values.Float(kSection, "bannerY", -415, -460, -300);
    const float bannerH = ctx.values.Float(kSection, "bannerHeight", 54, 30, 100);

    GameObject* services = s.CreateObject("Services");
    services->AddComponent<ServiceLoop>();
    auto* facade = services->AddComponent<Custom_IDN>();
    facade->overlayParent = ctx.overlay;
    facade->GDPRTemplate = BuildConsentTemplate(ctx, p);
    facade->BorderBannerTemplate = BuildBorderTemplate(ctx, p, bannerY, bannerH);
    // The progression-analytics service's own set-up object; it goes when consent is refused.
    GameObject* analytics = s.CreateObject("GameAnalytics");
    facade->GameAnalyticsParentObj = analytics;
    ctx.named["Services"] = services;
    ctx.named["GameAnalytics"] = analytics;

    ctx.named["Ads"] = BuildAdViews(ctx, p, bannerY, bannerH);
}

void LinkServices(SceneContext& ctx) {
    GameObject* services = ctx.Named("Services");
    auto* facade = services ? services->GetComponent<Custom_IDN>() : nullptr;
    if (!facade) return;
    if (!facade->AndroidRateBoxTemplate) facade->AndroidRateBoxTemplate = ctx.Named("AndroidRateBoxTemplate");
}

}  // namespace zumlo
