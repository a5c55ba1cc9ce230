#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Helpers.h"
#include "game/GameOver_Confirm_Handler.h"
#include "game/SumElement.h"
#include "game/SumManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"
#include "presentation/GameOver_Handler.h"
#include "services/Custom_IDN.h"
#include "services/GDPR.h"

namespace zumlo {
namespace {

using screens_test::Options;

struct Size {
    int w, h;
};

// Phones from the smallest to the tallest, a tablet, and desktop windows held landscape or narrowed.
const std::vector<Size> kSizes{{320, 480},   {360, 800},  {390, 844}, {540, 960},  {1080, 2340}, {1080, 2400},
                               {1440, 3200}, {768, 1024}, {400, 900}, {1280, 720}, {1920, 1080}};

// A rectangle in window pixels with y growing downwards: the banner test expects y + h to equal
// the window's height at the bottom edge.
struct Box {
    long x, y, w, h;
    // The comparisons are strict, so boxes that merely touch do not overlap: one from x 0 with
    // width 10 and one from x 10 share no pixel.
    bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The widget must hold all four keys, because reading an absent key from a const json object is
// undefined.
Box BoxOf(const nlohmann::json& widget) {
    return {widget["x"].get<long>(), widget["y"].get<long>(), widget["w"].get<long>(), widget["h"].get<long>()};
}

std::string Describe(const nlohmann::json& widget) {
    return widget["name"].get<std::string>() + " \"" + widget["text"].get<std::string>() + "\" at " +
           std::to_string(widget["x"].get<long>()) + "," + std::to_string(widget["y"].get<long>()) + " " +
           std::to_string(widget["w"].get<long>()) + "x" + std::to_string(widget["h"].get<long>());
}

// Every shown widget lies inside the screen, and no two shown buttons share a pixel. A backdrop that takes
// taps over the whole screen (a full-screen ad) is not a button of the layout.
void ExpectFits(const nlohmann::json& state, Size size) {
    const auto& widgets = state["widgets"];
    ASSERT_TRUE(widgets.is_array());
    EXPECT_FALSE(widgets.empty());
    // The widget list does not tell which entries are buttons, so they are matched by name. A
    // widget that shares its name with a button is treated as one too.
    std::set<std::string> buttonNames;
    for (const auto& b : state["buttons"]) buttonNames.insert(b.get<std::string>());
    std::vector<const nlohmann::json*> buttons;
    for (const auto& w : widgets) {
        const Box b = BoxOf(w);
        // Both sides must reach the window's size to be skipped. A banner of full width but small
        // height is still checked.
        if (b.w >= size.w && b.h >= size.h) continue;
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= size.w && b.y + b.h <= size.h)
            << Describe(w) << " leaves the screen";
        // These pointers lead into the caller's state, which stays alive and unchanged during the
        // call.
        if (buttonNames.count(w["name"].get<std::string>())) buttons.push_back(&w);
    }
    // Starting at i + 1 compares each pair once and never a button with itself.
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(BoxOf(*buttons[i]).Overlaps(BoxOf(*buttons[j])))
                << Describe(*buttons[i]) << " overlaps " << Describe(*buttons[j]);
}

// Returns the first widget with that name, or null when none is shown. The pointer leads into the
// given state, so the state must be kept in a variable that outlives it.
const nlohmann::json* Find(const nlohmann::json& state, const std::string& name) {
    for (const auto& w : state["widgets"])
        if (w["name"] == name) return &w;
    return nullptr;
}

// One way to reach a screen, plus the name of a widget that proves it was reached.
struct Screen {
    const char* name;
    bool lesson;   // the first game, with its lesson
    bool consent;  // the consent question not answered yet
    const char* mustShow;
    // A failed ASSERT inside such an action leaves only the lambda. The failure is recorded, but
    // the calling test goes on to its mustShow check.
    std::function<void(GameRunner&)> open;
};

// Needs a started game, since it writes to the indicators held by SumManager. It changes the
// displayed numbers and places nothing on the board.
void ShowWidestSums() {
    // Two digits in every indicator: the widest they get.
    for (SumElement* e : SumManager::_instance->VerticleList_Up) e->SetNumberOnTile(17);
    for (SumElement* e : SumManager::_instance->HorizontalList_Right) e->SetNumberOnTile(17);
}

// Indexes 0 (menu), 1 (game) and 4 (consent) are used by the tests below, so new entries belong at
// the end.
const std::vector<Screen> kScreens{
    {"menu", false, false, "Play", [](GameRunner&) {}},
    {"game", false, false, "Pause",
     [](GameRunner& r) {
         ASSERT_TRUE(r.Tap("Play"));
         r.Wait(1);
         ShowWidestSums();
     }},
    {"pause", false, false, "Resume",
     [](GameRunner& r) {
         ASSERT_TRUE(r.Tap("Play"));
         r.Wait(1);
         ASSERT_TRUE(r.Tap("Pause"));
     }},
    {"settings", false, false, "Tutorial", [](GameRunner& r) { ASSERT_TRUE(r.Tap("Settings")); }},
    {"consent", false, true, "Privacy", [](GameRunner&) {}},
    {"lesson", true, false, "MessageLabel", [](GameRunner& r) { ASSERT_TRUE(r.Tap("Play")); }},
    {"continue offer", false, false, "Continue",
     [](GameRunner& r) {
         ASSERT_TRUE(r.Tap("Play"));
         // The rewarded video becomes available some time after the start, so the offer is opened
         // only once it is reported, within ten seconds.
         ASSERT_TRUE(r.WaitUntil([] { return Custom_IDN::isRewardedVideoAvailable(); }, 10));
         GameOver_Confirm_Handler::_instance->EnableScreen(true);
     }},
    {"confirmation box", false, false, "Yes",
     [](GameRunner& r) {
         ASSERT_TRUE(r.Tap("Play"));
         r.Wait(1);
         // Places a tile first: with nothing on the board, Restart goes ahead at once and no box
         // appears.
         ASSERT_TRUE(r.Drag(0, 0, 0));
         ASSERT_TRUE(r.Tap("Pause"));
         r.Wait(1);
         ASSERT_TRUE(r.Tap("Restart"));
     }},
    {"game-over screen", false, false, "Replay", [](GameRunner&) { GameOver_Handler::_instance->EnableScreen(true); }},
};

RunnerOptions At(Size size, const Screen& screen) {
    // Options() already marks the consent question as answered, so the consent screen has to start
    // from plain options.
    RunnerOptions o = screen.consent ? RunnerOptions{} : Options();
    o.consentAnswered = !screen.consent;
    o.tutorialDone = !screen.lesson;
    // The insertion keeps a BestScore that is already among the prefs.
    o.prefs.emplace("BestScore", 12345);  // five digits beside the cup
    o.width = size.w;
    o.height = size.h;
    return o;
}

// Nine screens at eleven sizes make 99 runs, each with its own GameRunner, so no screen inherits
// state from the one before.
TEST(Layout, EveryScreenFitsEverySize) {
    for (const Screen& screen : kScreens)
        for (Size size : kSizes) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            GameRunner r(At(size, screen));
            r.Wait(3.5f);  // the banner is up by then
            screen.open(r);
            r.Wait(1.5f);  // slides, fades and pulses have settled
            const nlohmann::json state = r.DumpState();
            // Without this check, an action that stopped on the wrong screen would still pass, as
            // that screen may fit just as well.
            ASSERT_NE(Find(state, screen.mustShow), nullptr) << screen.mustShow << " is not shown";
            ExpectFits(state, size);
        }
}

// The banner lies along the bottom edge of every screen, centred, with no strip of background below it.
TEST(Layout, TheBannerSitsOnTheBottomEdge) {
    for (Size size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        GameRunner r(At(size, kScreens[0]));
        r.Wait(3.5f);
        const nlohmann::json state = r.DumpState();
        const nlohmann::json* banner = Find(state, "AdBanner");
        ASSERT_NE(banner, nullptr);
        const Box b = BoxOf(*banner);
        // One pixel of slack allows for the dump's whole-number coordinates. The division by 2.0
        // below keeps the half pixel of an odd width.
        EXPECT_NEAR(b.y + b.h, size.h, 1);
        EXPECT_NEAR(b.x + b.w / 2.0, size.w / 2.0, 1);
    }
}

// A window wider than a phone shows the portrait game in its middle, the themed background beside it.
TEST(Layout, AWideWindowShowsThePortraitGameCentredOnTheBackground) {
    for (Size size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        GameRunner r(At(size, kScreens[0]));
        r.Wait(0.5f);
        ASSERT_TRUE(r.Tap("Play"));
        r.Wait(1);
        const Camera* cam = Camera::main();
        for (const char* name : {"GameBG", "MainMenuBG"}) {
            const Sprite* bg = r.ctx().Named(name)->GetComponent<Sprite>();
            const Vec3 lo =
                cam->WorldToScreenPoint(bg->transform().TransformPoint({-bg->width / 2, -bg->height / 2, 0}));
            // Half the width and height from the sprite's centre gives its corners in local units;
            // they go through the world to window pixels. The two opposite corners are enough, as
            // the background is an upright rectangle.
            const Vec3 hi = cam->WorldToScreenPoint(bg->transform().TransformPoint({bg->width / 2, bg->height / 2, 0}));
            EXPECT_TRUE(lo.x <= 0 && lo.y <= 0 && hi.x >= size.w && hi.y >= size.h) << name << " leaves a gap";
        }
        // The board's centre is the screen's.
        const Vec3 centre = cam->WorldToScreenPoint(r.ctx().board->transform.position());
        EXPECT_NEAR(centre.x, size.w / 2.0, 1);
        EXPECT_NEAR(centre.y, size.h / 2.0, 1);
    }
}

// The consent card stands clear of the screen's edges, and its buttons stay inside its rounded corners,
// whose radius is a tenth of the card's shorter side.
TEST(Layout, TheConsentCardHoldsItsButtonsClearOfItsCornersAndTheEdges) {
    // Two measures are used: the card against the window in pixels, and the buttons against the
    // card in the card's own units, which do not change with the window.
    for (Size size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        GameRunner r(At(size, kScreens[4]));
        r.Wait(1);
        ASSERT_NE(GDPR::Instance(), nullptr);
        GameObject* panel = GDPR::Instance()->ChildObjGDPR->FindChild("Panel");
        ASSERT_NE(panel, nullptr);
        const Sprite* card = panel->GetComponent<Sprite>();
        // a and b are half the card's sides, measured from its centre.
        const float a = card->width / 2, b = card->height / 2, radius = std::min(card->width, card->height) * 0.1f;

        const Camera* cam = Camera::main();
        const Vec3 lo = cam->WorldToScreenPoint(panel->transform.TransformPoint({-a, -b, 0}));
        const Vec3 hi = cam->WorldToScreenPoint(panel->transform.TransformPoint({a, b, 0}));
        constexpr float kEdge = 8;  // pixels
        EXPECT_TRUE(lo.x >= kEdge && lo.y >= kEdge && hi.x <= size.w - kEdge && hi.y <= size.h - kEdge)
            << "the card reaches the screen's edge";

        for (const char* name : {"Accept", "Reject", "Privacy"}) {
            GameObject* button = panel->FindChild(name);
            ASSERT_NE(button, nullptr) << name;
            const Vec3 half = button->GetComponent<BoxCollider>()->size * 0.5f;
            const Vec3 at = button->transform.localPosition;
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    // The card is symmetric about its centre, so dropping the signs folds the four
                    // corners into one quadrant and one set of limits serves them all.
                    const float x = std::fabs(at.x + sx * half.x), y = std::fabs(at.y + sy * half.y);
                    EXPECT_TRUE(x <= a && y <= b) << name << " pokes out of the card";
                    // Distance past the centre of the corner's arc, zero along the straight edges.
                    // On a 600x400 card the radius is 40 and the arc's centre is (260, 160); a
                    // button corner at (270, 170) lies hypot(10, 10) = 14.1 away, within the
                    // allowed 36.
                    const float dx = std::max(0.0f, x - (a - radius)), dy = std::max(0.0f, y - (b - radius));
                    EXPECT_LE(std::hypot(dx, dy), radius - 4) << name << " runs into the card's corner";
                }
        }
    }
}

// Every settings row's caption is drawn at the rows' one size on one line (as tall as the first row's), and a
// row that shows its value at the right keeps its caption's end a clear gap short of where the value starts.
TEST(Layout, SettingsCaptionsShareOneSizeAndStayClearOfTheirValues) {
    for (Size size : {Size{360, 800}, Size{390, 844}, Size{1280, 800}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        GameRunner r(At(size, kScreens[3]));
        r.Wait(1);
        kScreens[3].open(r);
        r.Wait(1);
        GameObject* screen = r.ctx().Named("SettingsScreen");
        // Ten units along a row, in pixels.
        const Transform& sound = screen->FindChild("Sound")->transform;
        const Camera* cam = Camera::main();
        const float gap = cam->WorldToScreenPoint(sound.TransformPoint({10, 0, 0})).x -
                          cam->WorldToScreenPoint(sound.TransformPoint({0, 0, 0})).x;
        for (const char* value : {"Off", "On"}) {
            SCOPED_TRACE(std::string("number colours ") + value);
            if (r.ctx().Named("NumberColoursValue")->GetComponent<Label>()->text != value)
                ASSERT_TRUE(r.Tap("NumberColours"));
            const nlohmann::json state = r.DumpState();
            // The dump lists a row's button, then the row's labels, before the next button.
            std::set<std::string> rows, buttons;
            for (const Transform* ch : screen->transform.children())
                if (ch->gameObject()->FindChild("Icon") && ch->gameObject()->FindChild("Caption"))
                    rows.insert(ch->gameObject()->name);
            for (const auto& b : state["buttons"]) buttons.insert(b.get<std::string>());
            const nlohmann::json *row = nullptr, *caption = nullptr;
            long lineHeight = 0;
            int captions = 0;
            for (const auto& w : state["widgets"]) {
                const std::string name = w["name"].get<std::string>();
                if (rows.count(name)) {
                    row = &w;
                    caption = nullptr;
                } else if (row && name == "Caption") {
                    caption = &w;
                    ++captions;
                    if (lineHeight == 0) lineHeight = BoxOf(w).h;
                    EXPECT_NEAR(BoxOf(w).h, lineHeight, 2) << Describe(w) << " is not one line of the rows' size";
                } else if (row && caption && name == "Value") {
                    const Box c = BoxOf(*caption), v = BoxOf(w);
                    EXPECT_LE(static_cast<float>(c.x + c.w) + gap, static_cast<float>(v.x))
                        << Describe(*caption) << " runs up to " << Describe(w);
                } else if (buttons.count(name)) {
                    row = nullptr;
                }
            }
            EXPECT_GE(captions, 6);
        }
    }
}

// A phone's notch, rounded corners and home indicator: every screen's widgets stay in the part they leave,
// the banner rests on that part's lower edge, and the background still covers the whole screen.
TEST(Layout, EveryScreenKeepsClearOfTheSafeAreaInsets) {
    struct Case {
        Size size;
        ScreenInsets insets;
    };
    const std::vector<Case> cases{{{390, 844}, {47, 0, 34, 0}},
                                  {{1080, 2340}, {140, 0, 100, 0}},
                                  {{390, 844}, {30, 24, 21, 24}},
                                  {{844, 390}, {0, 47, 21, 47}}};
    for (const Case& c : cases)
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(c.size.w) + "x" + std::to_string(c.size.h));
            GameRunner r(At(c.size, screen));
            r.backend().SetSafeArea(c.insets);
            r.Wait(3.5f);
            screen.open(r);
            r.Wait(1.5f);
            const nlohmann::json state = r.DumpState();
            ASSERT_NE(Find(state, screen.mustShow), nullptr) << screen.mustShow << " is not shown";
            const float left = c.insets.left, top = c.insets.top;
            const float right = c.size.w - c.insets.right, bottom = c.size.h - c.insets.bottom;
            for (const auto& w : state["widgets"]) {
                const Box b = BoxOf(w);
                if (b.w >= c.size.w && b.h >= c.size.h) continue;  // a full-screen backdrop
                EXPECT_TRUE(b.x >= left - 1 && b.y >= top - 1 && b.x + b.w <= right + 1 && b.y + b.h <= bottom + 1)
                    << Describe(w) << " reaches under an inset";
            }
            if (const nlohmann::json* banner = Find(state, "AdBanner")) {
                const Box b = BoxOf(*banner);
                EXPECT_NEAR(b.y + b.h, bottom, 1);
            }
            const Camera* cam = Camera::main();
            const Sprite* bg = r.ctx().Named("GameBG")->GetComponent<Sprite>();
            const Vec3 lo =
                cam->WorldToScreenPoint(bg->transform().TransformPoint({-bg->width / 2, -bg->height / 2, 0}));
            const Vec3 hi = cam->WorldToScreenPoint(bg->transform().TransformPoint({bg->width / 2, bg->height / 2, 0}));
            EXPECT_TRUE(lo.x <= 0 && lo.y <= 0 && hi.x >= c.size.w && hi.y >= c.size.h)
                << "the background leaves a gap";
        }
}

// A window resized while the game runs keeps the whole layout in view at its new shape.
TEST(Layout, AResizedWindowRefitsTheGame) {
    // Takes just the options of the game entry. The test opens the game itself, because the same
    // running game must survive all the resizes.
    GameRunner r(At({540, 960}, kScreens[1]));
    r.Wait(3.5f);
    ASSERT_TRUE(r.Tap("Play"));
    r.Wait(1);
    ShowWidestSums();
    for (Size size : std::vector<Size>{{400, 900}, {1280, 720}, {360, 800}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        r.backend().Resize(size.w, size.h);
        // Gives the layout time to follow the new shape before the dump is taken.
        r.Wait(0.5f);
        const nlohmann::json state = r.DumpState();
        for (const char* name : {"Pause", "AdBanner"}) EXPECT_NE(Find(state, name), nullptr) << name;
        ExpectFits(state, size);
    }
}

}  // namespace
}  // namespace zumlo
