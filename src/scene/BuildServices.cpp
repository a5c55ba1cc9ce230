#include <sstream>

#include "platform/physics/BoxCollider.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/Button.h"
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

struct Maker {
    Scene& scene;
    const SceneValues& v;

    Color colour(const char* key, Color32 def) const { return Color::From(v.Colour(kSection, key, def)); }

    GameObject* object(GameObject* parent, const std::string& name, Vec3 pos) const {
        return AddObject(scene, parent, name, pos);
    }
    Sprite* sprite(GameObject* parent, const std::string& name, const std::string& spriteName, Vec3 pos, float w,
                   float h, Color c, int depth) const {
        return AddSprite(object(parent, name, pos), spriteName, w, h, c, depth);
    }
    Label* label(GameObject* parent, const std::string& name, const std::string& text, Vec3 pos, int size, Color c,
                 int depth, bool bold = true) const {
        Label* l = AddLabel(object(parent, name, pos), text, size, c, depth, bold);
        l->width = 440;
        l->height = size * 1.3f;
        return l;
    }
    // Swallows every touch under it.
    Sprite* cover(GameObject* parent, const std::string& name, Color c, int depth) const {
        return AddCover(scene, parent, name, c, depth);
    }
    GameObject* button(GameObject* parent, const std::string& name, const std::string& text, Vec3 pos, float w, float h,
                       Color body, Color textColour, int depth, std::function<void()> onClick) const {
        pos.z -= 10;  // in front of the panel it sits on
        GameObject* o = object(parent, name, pos);
        AddSprite(o, "panel", w, h, body, depth);
        MakeTappable(o, w, h, body, {body.r * 0.85f, body.g * 0.85f, body.b * 0.85f, body.a}, std::move(onClick));
        if (!text.empty()) label(o, "Label", text, {0, 0, 0}, 30, textColour, depth + 1);
        return o;
    }
};

// The consent screen, as a template the facade copies at start-up. The buttons reach the screen through its
// shared instance, so a copy needs no rebinding.
GameObject* BuildConsentTemplate(SceneContext& ctx, const Maker& p) {
    GameObject* root = ctx.scene.CreateTemplate("GDPR", ctx.templates);
    auto* gdpr = root->AddComponent<GDPR>();
    gdpr->GDPR_RequireCountryList = SplitCodes(ctx.values.String(kSection, "consentCountries", kConsentCountries));

    GameObject* popup = p.object(root, "Popup", {0, 0, -20});
    p.cover(popup, "Dim", p.colour("consentDim", {0, 0, 0, 170}), kConsentDepth);
    const float w = ctx.values.Float(kSection, "consentWidth", 460, 300, 520);
    const float h = ctx.values.Float(kSection, "consentHeight", 520, 360, 800);
    GameObject* panel = p.sprite(popup, "Panel", "panel", {0, 20, -10}, w, h,
                                 p.colour("consentPanel", {250, 247, 240, 255}), kConsentDepth + 1)
                            ->gameObject();
    const Color text = p.colour("consentText", {40, 40, 52, 255});
    gdpr->TitleText = p.label(panel, "Title", "GDPR", {0, h / 2 - 50, 0}, 34, text, kConsentDepth + 2);
    const char* lines[] = {"We and our partners use data from this", "device to show you personalised ads and",
                           "to learn how the game is played.",       "",
                           "You can change your choice at any time", "in Settings."};
    float y = h / 2 - 110;
    for (const char* line : lines) {
        if (*line) p.label(panel, "Text", line, {0, y, 0}, 21, text, kConsentDepth + 2, false);
        y -= 30;
    }
    const Color accept = p.colour("acceptButton", {76, 175, 80, 255});
    const Color reject = p.colour("rejectButton", {120, 124, 140, 255});
    const Color white{1, 1, 1, 1};
    // The lowest button keeps clear of the card's rounded corners, whose radius is a tenth of its shorter side.
    const float privacyY = -h / 2 + 36 + 44;
    const float by = privacyY + 100;
    p.button(panel, "Accept", "Accept", {-w / 4 + 6, by, 0}, w / 2 - 36, 88, accept, white, kConsentDepth + 3, [] {
        if (GDPR* g = GDPR::Instance()) g->AcceptBtnClick();
    });
    p.button(panel, "Reject", "Reject", {w / 4 - 6, by, 0}, w / 2 - 36, 88, reject, white, kConsentDepth + 3, [] {
        if (GDPR* g = GDPR::Instance()) g->RejectBtnClick();
    });
    p.button(panel, "Privacy", "Privacy", {0, privacyY, 0}, w - 60, 88, p.colour("privacyButton", {232, 228, 218, 255}),
             text, kConsentDepth + 3, [] {
                 if (GDPR* g = GDPR::Instance()) g->PrivacyPolicyClick();
             });
    gdpr->ChildObjGDPR = popup;
    return root;
}

// The frame drawn around the bottom banner; the facade copies it when it asks for the banner.
GameObject* BuildBorderTemplate(SceneContext& ctx, const Maker& p, float bannerY, float bannerH) {
    GameObject* root = ctx.scene.CreateTemplate("BorderBanner", ctx.templates);
    root->transform.localPosition = {0, bannerY, -5};
    auto* border = root->AddComponent<Sprite>();
    border->spriteName = "rect";
    border->width = kCoverWidth;
    border->height = bannerH + 8;
    border->color = p.colour("bannerBorder", {14, 15, 20, 255});
    border->depth = kBannerDepth;
    // Around the strip, which lies along the bottom edge of every screen shape.
    root->AddComponent<BottomAnchor>()->offset = bannerH / 2;
    return root;
}

// The banner strip and the full-screen ad view of the ad network.
GameObject* BuildAdViews(SceneContext& ctx, const Maker& p, float bannerY, float bannerH) {
    GameObject* root = p.object(ctx.overlay, "Ads", {0, 0, -10});
    auto* view = root->AddComponent<AdScreen>();

    const float bannerW = ctx.values.Float(kSection, "bannerWidth", 440, 200, 520);
    GameObject* strip = p.object(root, "AdBanner", {0, bannerY, -10});
    auto* stripSprite = strip->AddComponent<Sprite>();
    stripSprite->spriteName = "rect";
    stripSprite->width = bannerW;
    stripSprite->height = bannerH;
    stripSprite->color = p.colour("bannerColour", {236, 239, 244, 255});
    stripSprite->depth = kBannerDepth + 1;
    strip->AddComponent<BoxCollider>()->size = {bannerW, bannerH, 10};
    strip->AddComponent<Button>()->onClick.push_back([view] { view->BannerClick(); });
    // Its lower edge on the screen's, as a phone's banner view is; a tall screen leaves no strip below it.
    strip->AddComponent<BottomAnchor>()->offset = bannerH / 2;
    p.label(strip, "Label", "Ad  ·  Zumlo local ad network", {0, 0, 0}, 20, p.colour("bannerText", {70, 74, 90, 255}),
            kBannerDepth + 2, false);
    strip->SetActive(false);
    view->bannerStrip = strip;

    GameObject* full = p.object(root, "AdFullScreen", {0, 0, -40});
    Sprite* backdrop = p.cover(full, "Backdrop", p.colour("adBackdrop", {18, 20, 28, 255}), kAdDepth);
    backdrop->gameObject()->AddComponent<Button>()->onClick.push_back([view] { view->AdClick(); });
    const Color text = p.colour("adText", {235, 238, 245, 255});
    view->titleLabel = p.label(full, "Title", "Advertisement", {0, 120, -5}, 40, text, kAdDepth + 1);
    p.label(full, "Subtitle", "Zumlo local ad network", {0, 60, -5}, 24, text, kAdDepth + 1, false);
    view->countdownLabel =
        p.label(full, "Countdown", "", {0, -40, -5}, 30, p.colour("adCountdown", {255, 200, 60, 255}), kAdDepth + 1);
    view->closeButton =
        p.button(full, "Close", "Close", {0, -200, -5}, 220, 88, p.colour("adClose", {240, 80, 80, 255}), {1, 1, 1, 1},
                 kAdDepth + 2, [view] { view->CloseClick(); });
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
