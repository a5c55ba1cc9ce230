// Every button rests in its own colour: a press shades it, and letting go, on it or slid off it, gives the
// colour back, on every screen and each time a screen opens again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Helpers.h"
#include "game/GameManager.h"
#include "game/GameOver_Confirm_Handler.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "presentation/GameOver_Handler.h"
#include "presentation/GameStats.h"
#include "services/AppRater.h"
#include "services/Custom_IDN.h"

namespace zumlo {
namespace {

using screens_test::Options;
using screens_test::Shown;

// Colours are compared as whole 0 to 255 values, so tiny float differences left by shading and
// restoring do not matter. Alpha is not compared.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
Rgb Of(const Sprite* s) {
    // Adding a half before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, where the bare
    // cast would give 127.
    auto c = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return {c(s->color.r), c(s->color.g), c(s->color.b)};
}
// Lets a failed expectation print the colour as "r,g,b" instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << c.r << "," << c.g << "," << c.b; }

// The buttons a finger can press now: shown, with a live collider on top at their centre, and a sprite of
// their own to colour.
std::vector<GameObject*> Pressable(GameRunner& r) {
    std::vector<GameObject*> out;
    for (auto& o : r.scene().objects()) {
        GameObject* obj = o.get();
        if (obj->isTemplate() || !Shown(obj) || !obj->GetComponent<Button>() || !obj->GetComponent<Sprite>()) continue;
        auto* col = obj->GetComponent<BoxCollider>();
        if (!col || !col->enabled()) continue;
        Vec3 lo, hi;
        col->WorldBounds(lo, hi);
        // A button behind a dialog has a live collider too, but the pick at its centre returns
        // whatever covers it, so it is left out.
        if (Physics::PickTopmost((lo + hi) * 0.5f) == col) out.push_back(obj);
    }
    return out;
}

// Presses the button and lets go far off it, so that nothing is clicked and the screen stays.
void PressAndSlideOff(GameRunner& r, GameObject* button) {
    // The step after the press lets a frame handle it while the finger is still on the button. The
    // release is at the moved point, and a last step lets the colour come back before the caller
    // compares.
    const Vec3 at = r.UIPosition(button);
    r.Press(at.x, at.y);
    r.Step();
    r.Move(at.x + 3000, at.y + 3000);
    r.Release(at.x + 3000, at.y + 3000);
    r.Step();
}

void ExpectEachKeepsItsColour(GameRunner& r, const char* mustShow) {
    // The list is taken once, before any press. It stays valid because sliding off clicks nothing
    // and so does not change the screen.
    const std::vector<GameObject*> buttons = Pressable(r);
    bool seen = false;
    for (GameObject* b : buttons) seen = seen || b->name == mustShow;
    // Without this check a screen that failed to open would leave no buttons, or the wrong ones,
    // and the loop below would pass without testing it.
    EXPECT_TRUE(seen) << mustShow << " is not among the pressable buttons";
    for (GameObject* b : buttons) {
        const Sprite* sprite = b->GetComponent<Sprite>();
        const Rgb before = Of(sprite);
        PressAndSlideOff(r, b);
        EXPECT_EQ(Of(sprite), before) << b->name << " after a press and a release off it";
    }
}

// The two flags describe the launch: lesson starts with the tutorial not done, consent with the
// question unanswered. open then leads from there to the screen, and mustShow names a button that
// proves it arrived.
struct Screen {
    const char* name;
    bool lesson, consent;
    const char* mustShow;
    std::function<void(GameRunner&)> open;
};

// A failed ASSERT leaves only this helper, not the test that called it. The mustShow check then
// reports the screen that was not reached.
void Play(GameRunner& r) {
    ASSERT_TRUE(r.Tap("Play"));
    r.Wait(1);
}

// Starts from the main menu. The wait comes before GameOver so that the game ends with a rewarded
// video ready; after 10 without one the helper gives up.
void OpenOffer(GameRunner& r) {
    ASSERT_TRUE(r.Tap("Play"));
    ASSERT_TRUE(r.WaitUntil([] { return Custom_IDN::isRewardedVideoAvailable(); }, 10));
    GameManager::_instance->GameOver();
    r.Wait(1);
}

const std::vector<Screen> kScreens{
    {"menu", false, false, "Play", [](GameRunner&) {}},
    {"game with its banner", false, false, "AdBanner",
     [](GameRunner& r) {
         Play(r);
         r.Wait(3);
     }},
    {"lesson", true, false, "Skip", [](GameRunner& r) { Play(r); }},
    {"pause", false, false, "Resume",
     [](GameRunner& r) {
         Play(r);
         ASSERT_TRUE(r.Tap("Pause"));
         r.Wait(1);
     }},
    {"confirmation box", false, false, "Yes",
     [](GameRunner& r) {
         Play(r);
         ASSERT_TRUE(r.Drag(0, 0, 0));
         ASSERT_TRUE(r.Tap("Pause"));
         r.Wait(1);
         ASSERT_TRUE(r.Tap("Restart"));
         r.Wait(0.5f);
     }},
    {"settings", false, false, "Tutorial",
     [](GameRunner& r) {
         ASSERT_TRUE(r.Tap("Settings"));
         r.Wait(1);
     }},
    {"statistics", false, false, "StatisticsClose",
     [](GameRunner& r) {
         ASSERT_TRUE(r.Tap("Settings"));
         r.Wait(1);
         ASSERT_TRUE(r.Tap("Statistics"));
         r.Wait(0.5f);
     }},
    {"consent", false, true, "Accept", [](GameRunner& r) { r.Wait(0.5f); }},
    {"continue offer", false, false, "Continue", OpenOffer},
    {"rewarded video", false, false, "Backdrop",
     [](GameRunner& r) {
         OpenOffer(r);
         ASSERT_TRUE(r.Tap("Continue"));
         ASSERT_TRUE(r.WaitUntil([] { return ads::AdNetwork::Get().openAd().open; }, 2));
     }},
    {"game-over screen", false, false, "Replay",
     [](GameRunner& r) {
         // The screen is enabled directly from the menu, with no game played to its end.
         GameOver_Handler::_instance->EnableScreen(true);
         r.Wait(1);
     }},
    {"rating box", false, false, "YesBtn",
     [](GameRunner& r) {
         r.Wait(0.5f);
         AppRater::Instance()->ShowRatePopup();
         r.Step(2);
     }},
};

TEST(ButtonColours, EveryButtonOfEveryScreenKeepsItsColourThroughAPress) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        // Only the consent row starts from plain RunnerOptions. The two flags are set afterwards,
        // so they override whatever either starting point held.
        RunnerOptions o = screen.consent ? RunnerOptions{} : Options();
        o.consentAnswered = !screen.consent;
        o.tutorialDone = !screen.lesson;
        // Each row gets its own runner, so no screen opens on top of the one before.
        GameRunner r(o);
        r.Wait(0.5f);
        screen.open(r);
        ExpectEachKeepsItsColour(r, screen.mustShow);
    }
}

// The offer's buttons after "Watch a video" was tapped and the video closed early, and at the next end.
TEST(ButtonColours, TheContinueOfferKeepsItsColoursAfterAClosedVideoAndWhenItOpensAgain) {
    GameRunner r(Options());
    r.Wait(0.5f);
    OpenOffer(r);
    GameObject* panel = r.ctx().Named("GameOverConfirm");
    ASSERT_TRUE(Shown(panel));
    // These sprites are looked up once and read again after the panel has closed and reopened, so
    // the last checks look at the same objects that were pressed.
    const Sprite* ok = panel->FindChild("Continue")->GetComponent<Sprite>();
    const Sprite* close = panel->FindChild("Close")->GetComponent<Sprite>();
    const Rgb okColour = Of(ok), closeColour = Of(close);
    // If the button were white at rest, a reset to plain white would go unnoticed.
    ASSERT_NE(okColour, (Rgb{255, 255, 255}));

    ASSERT_TRUE(r.Tap("Continue"));
    auto& net = ads::AdNetwork::Get();
    ASSERT_TRUE(r.WaitUntil([&] { return net.openAd().open; }, 2));
    r.Wait(0.5f);
    // Closing is waited for, then two steps let the game react. The panel must still be up,
    // because the colour is checked on the open offer.
    net.CloseOpenAd();
    ASSERT_TRUE(r.WaitUntil([&] { return !net.openAd().open; }, 2));
    r.Step(2);
    ASSERT_TRUE(Shown(panel));
    EXPECT_EQ(Of(ok), okColour);

    ASSERT_TRUE(r.Tap("Close"));
    // This tap dismisses the offer, so the colour has to be back even on a button whose own press
    // closes its panel.
    EXPECT_EQ(Of(close), closeColour);
    // OpenOffer begins by tapping Play, so the test has to go through the game-over screen to the
    // main menu before it can raise the offer again.
    ASSERT_TRUE(r.WaitUntil([&] { return Shown(r.ctx().Named("GameOverScreen")); }, 5));
    r.Wait(0.5f);
    ASSERT_TRUE(r.Tap("Menu"));
    ASSERT_TRUE(r.WaitUntil([&] { return Shown(r.ctx().Named("MainMenu")); }, 5));
    r.Wait(0.5f);

    OpenOffer(r);
    ASSERT_TRUE(Shown(panel));
    EXPECT_EQ(Of(ok), okColour);
    EXPECT_EQ(Of(close), closeColour);
}

}  // namespace
}  // namespace zumlo
