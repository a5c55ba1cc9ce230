/*
 * Plays through the game's screens the way a player would, tapping buttons by name and stepping
 * frames, then checks what is shown, heard, vibrated and stored. The tests share one fixture,
 * whose Start() builds a fresh runner and must come first, because the scene pointers and the
 * handlers' static instances are used only after it. StartGame() needs the menu in front and
 * OpenPause() needs a running game. Many waits are chosen around the screens' delays: 0.3 s until
 * Home brings the menu and 0.5 s until a screen closes, so 0.6 s outlasts both.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "Helpers.h"
#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "pieces/InputManager.h"
#include "pieces/Tutorial_Manager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/GameOver_Handler.h"
#include "presentation/MainMenu_Handler.h"
#include "presentation/NewBestBanner.h"
#include "presentation/Particles_Handler.h"
#include "presentation/Pause_Handler.h"
#include "presentation/SaveManager.h"
#include "presentation/Settings_Handler.h"
#include "presentation/ShakeEffect.h"
#include "services/Custom_IDN.h"
#include "services/GDPR.h"

namespace zumlo {
namespace {

using screens_test::ClipsSince;
using screens_test::CountClip;
using screens_test::Options;
using screens_test::Shown;

bool SaveExists() { return SaveManager::isFileExist(SaveManager::kFolder, SaveManager::kFile); }

// A game that can be resumed: a score, one tile in the bottom left corner and one shape in the tray.
void WriteSave(int score) {
    // WriteSave(120) produces
    // {"Score":120,"Grid":[{"x":0,"y":0,"number":1}],"ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":2}}]}.
    // It goes to the same folder and file that SaveExists() looks at, replacing what the game
    // itself saved there.
    SaveManager::CreateFile(
        SaveManager::kFolder, SaveManager::kFile,
        "{\"Score\":" + std::to_string(score) +
            ",\"Grid\":[{\"x\":0,\"y\":0,\"number\":1}],\"ShapeArray\":[{\"Shape\":0,\"ShapeNumbers\":{\"0\":2}}]}");
}

// Holds one running game and the screens looked up in it. The tests compare recorded lists, such
// as sounds and vibrations, with a count taken just before the action, since the lists go on
// growing for the runner's whole life.
class Screens : public ::testing::Test {
protected:
    void Start(std::map<std::string, int> prefs = {}) {
        // Assigning alone would construct the new runner before destroying the old one, so two
        // games would exist for a moment, sharing the same static instances.
        r.reset();  // one scene at a time
        r = std::make_unique<GameRunner>(Options(std::move(prefs)));
        r->Step(3);
        // These pointers belong to the runner just built. A test that calls Start() in a loop gets
        // them refreshed each time; a pointer copied from an earlier round must not be used again.
        menu = r->ctx().Named("MainMenu");
        pause = r->ctx().Named("PauseScreen");
        settings = r->ctx().Named("SettingsScreen");
        gameOver = r->ctx().Named("GameOverScreen");
    }
    void StartGame() {
        // A failing ASSERT in a helper leaves only the helper: the failure is recorded, but the
        // calling test carries on from its next line.
        ASSERT_TRUE(r->Tap("Play"));
        ASSERT_TRUE(r->WaitUntil([&] { return r->InputAllowed(); }));
        r->Wait(0.5f);
    }
    void OpenPause() {
        ASSERT_TRUE(r->Tap("Pause"));
        // Long enough for the buttons to finish sliding in, so that later taps meet them at their
        // rest position.
        r->Wait(0.6f);
        ASSERT_TRUE(Shown(pause));
    }
    size_t vibrations() { return r->backend().vibrations().size(); }
    size_t sounds() { return r->backend().playedSounds().size(); }
    // The position is local to the parent, so rest is (0, 0, 0) whatever the window's size.
    Vec3 PauseButtons() { return Pause_Handler::_instance->_BtnsTweenPos->transform().localPosition; }

    // Null until Start() has run; a test that skips it would dereference nothing.
    std::unique_ptr<GameRunner> r;
    GameObject *menu = nullptr, *pause = nullptr, *settings = nullptr, *gameOver = nullptr;
};

TEST_F(Screens, MenuFirstThenPlayStartsAGame) {
    Start();
    EXPECT_TRUE(Shown(menu));
    EXPECT_FALSE(Shown(pause));
    EXPECT_FALSE(Shown(settings));
    EXPECT_FALSE(Shown(gameOver));
    EXPECT_FALSE(r->InputAllowed());
    const size_t v = vibrations(), s = sounds();
    StartGame();
    EXPECT_FALSE(Shown(menu));
    EXPECT_GT(vibrations(), v);
    // Only the first clip since the tap is compared, because the starting game may add sounds of
    // its own after the click.
    EXPECT_EQ(ClipsSince(*r, s).front(), "btn_Clip");
}

TEST_F(Screens, MenuShowsTheSavedScoreAndTakesItIntoTheGame) {
    Start();
    WriteSave(120);
    // The file alone changes nothing yet: it is read when the menu is shown, which then sets both
    // the label and the score in memory.
    ASSERT_EQ(GameManager::_instance->score, 0);
    MainMenu_Handler::_instance->EnableScreen(true);
    EXPECT_EQ(MainMenu_Handler::_instance->_scoreLable->text, "120");
    EXPECT_EQ(GameManager::_instance->score, 120);

    // A damaged file shows the score in memory and keeps the menu working.
    SaveManager::CreateFile(SaveManager::kFolder, SaveManager::kFile, "not a board");
    // 7 differs from the 120 left by the first half, so a label that was simply not refreshed
    // would fail.
    GameManager::_instance->score = 7;
    MainMenu_Handler::_instance->EnableScreen(true);
    EXPECT_EQ(MainMenu_Handler::_instance->_scoreLable->text, "7");
}

TEST_F(Screens, MenuShowsBestScore) {
    Start({{PrefKeys::BestScore.name, 345}});
    EXPECT_EQ(MainMenu_Handler::_instance->_bestLable->text, "345");
}

TEST_F(Screens, NewBestIsCelebratedOnceAndHidingAlsoRefreshes) {
    Start();
    MainMenu_Handler* m = MainMenu_Handler::_instance;
    // The flag is a one-shot request: the next EnableScreen call plays the clip, starts the
    // particles and clears it.
    m->isBestScore = true;
    m->EnableScreen(true);
    EXPECT_EQ(CountClip(*r, "BestScore_Clip"), 1);
    EXPECT_FALSE(m->isBestScore);
    r->Step();
    for (auto* p : Particles_Handler::_instance->_particlesArray) EXPECT_TRUE(p->isPlaying());
    // With the flag cleared, neither showing nor hiding the menu may celebrate again, so the count
    // stays at 1.
    m->EnableScreen(true);
    m->EnableScreen(false);
    EXPECT_EQ(CountClip(*r, "BestScore_Clip"), 1);

    // The labels refresh even when the menu is being hidden.
    PrefKeys::SetBestScore(99);
    // The request is honoured on hiding too, which raises the count from 1 to 2.
    m->isBestScore = true;
    m->EnableScreen(false);
    EXPECT_EQ(m->_bestLable->text, "99");
    EXPECT_EQ(CountClip(*r, "BestScore_Clip"), 2);
    EXPECT_FALSE(menu->activeSelf());
}

TEST_F(Screens, RateGivesClickAndLinkButNoVibration) {
    Start();
    const size_t v = vibrations(), s = sounds();
    ASSERT_TRUE(r->Tap("Rate"));
    EXPECT_EQ(vibrations(), v);
    // Comparing the whole list, not just its first entry, also proves that the click sounded
    // exactly once.
    EXPECT_EQ(ClipsSince(*r, s), std::vector<std::string>{"btn_Clip"});
    EXPECT_EQ(r->backend().lastOpenedURL(), Custom_IDN::GetRateLink());
    EXPECT_TRUE(Shown(menu));
}

TEST_F(Screens, PauseSlidesInAndResumeClosesAfterHalfASecond) {
    Start();
    StartGame();
    ASSERT_TRUE(r->Tap("Pause"));
    EXPECT_TRUE(Shown(pause));
    // Each opening starts 700 above the rest position.
    TweenPosition* slide = Pause_Handler::_instance->_BtnsTweenPos;
    EXPECT_EQ(slide->from, Vec3(0, 700, 0));
    EXPECT_EQ(slide->to, Vec3(0, 0, 0));
    // Looser than 700, as the tap may already have let the slide advance a little.
    EXPECT_GT(PauseButtons().y, 600);
    r->Wait(0.6f);
    EXPECT_EQ(PauseButtons(), Vec3(0, 0, 0));
    auto* dim = Pause_Handler::_instance->_backgroundAlpha->gameObject()->GetComponent<Widget>();
    EXPECT_FLOAT_EQ(dim->alpha(), 1.0f);
    EXPECT_EQ(Pause_Handler::_instance->_volumeSprite->spriteName, "Volume");

    const size_t v = vibrations(), s = sounds();
    ASSERT_TRUE(r->Tap("Resume"));
    EXPECT_GT(vibrations(), v);
    EXPECT_EQ(ClipsSince(*r, s), std::vector<std::string>{"btn_Clip"});
    const double pressed = Time::timeAsDouble;
    // The margin of 1.5 / 60 is 0.025 s, one and a half frames at 60 a second. The screen must
    // stay up on every frame until 0.475 s after the press; the 0.03 s wait that follows reaches
    // at least 0.505 s, past the half second, when it must be gone.
    while (Time::timeAsDouble - pressed < 0.5 - 1.5 / 60) {
        r->Step();
        ASSERT_TRUE(Shown(pause)) << Time::timeAsDouble - pressed;
    }
    r->Wait(0.03f);
    EXPECT_FALSE(Shown(pause));
    // Closing slides the buttons on downwards, so they end 700 below rest, not back where they
    // came from.
    EXPECT_EQ(PauseButtons(), Vec3(0, -700, 0));
    EXPECT_FLOAT_EQ(dim->alpha(), 0.0f);
    EXPECT_FALSE(Shown(menu));
    EXPECT_TRUE(r->InputAllowed());

    // A second opening slides in from above again.
    Pause_Handler::_instance->EnableScreen(true);
    // No frame has passed since the call, so opening itself must put the buttons back at the top;
    // otherwise they would still be at -700.
    EXPECT_EQ(PauseButtons(), Vec3(0, 700, 0));
}

TEST_F(Screens, PauseBlocksTouchesToTheTray) {
    Start();
    StartGame();
    OpenPause();
    // The shape is still in the tray under the pause screen, so the press lands exactly where it
    // would pick the shape up during play.
    GameObject* shape = r->TrayShape(0);
    ASSERT_NE(shape, nullptr);
    const Vec3 at = r->UIPosition(shape);
    r->Press(at.x, at.y);
    EXPECT_FALSE(InputManager::instance->_SelectedObj);
    r->Release(at.x, at.y);
}

TEST_F(Screens, RestartDeletesTheSaveFirstAndDealsAFreshGame) {
    Start();
    StartGame();
    // This move puts a tile on the board, which is what makes the game worth saving and makes
    // Restart ask before going on.
    ASSERT_TRUE(r->Drag(0, 0, 0));
    r->Wait(1.5f);
    ASSERT_TRUE(SaveExists());
    ASSERT_GT(GameManager::_instance->score, 0);
    // Were the file still there, the new game would resume it.
    WriteSave(500);
    OpenPause();
    ASSERT_TRUE(r->Tap("Restart"));
    ASSERT_TRUE(r->Tap("Yes"));
    // A resumed file would show 500 here, and its tile in the corner would fail the empty-board
    // check below.
    EXPECT_EQ(GameManager::_instance->score, 0);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col) EXPECT_FALSE(GridManager::GridArray[row][col]->HasChild());
    EXPECT_TRUE(Shown(pause));
    // Just past the half second the pause screen takes to close, while the new game is already
    // dealt behind it.
    r->Wait(0.52f);
    EXPECT_FALSE(Shown(pause));
    EXPECT_FALSE(Shown(menu));
}

TEST_F(Screens, HomeShowsTheMenuAfterAThirdOfASecondAndClosesThePauseAfterHalf) {
    Start();
    StartGame();
    ASSERT_TRUE(r->Drag(0, 0, 0));
    r->Wait(1.5f);
    const int score = GameManager::_instance->score;
    OpenPause();
    ASSERT_TRUE(r->Tap("Home"));
    const double pressed = Time::timeAsDouble;
    // The result of the wait is not asserted because the time check below covers it: a menu that
    // never came would use up the full second, far outside 0.3 give or take 0.025.
    r->WaitUntil([&] { return Shown(menu); }, 1);
    EXPECT_NEAR(Time::timeAsDouble - pressed, 0.3, 1.5 / 60);
    // The two screens overlap for about 0.2 s: the menu is up before the pause screen goes.
    EXPECT_TRUE(Shown(pause));
    r->WaitUntil([&] { return !Shown(pause); }, 1);
    EXPECT_NEAR(Time::timeAsDouble - pressed, 0.5, 1.5 / 60);
    EXPECT_TRUE(Shown(menu));
    EXPECT_EQ(MainMenu_Handler::_instance->_scoreLable->text, std::to_string(score));
    // Play again resumes the saved game.
    ASSERT_TRUE(r->Tap("Play"));
    r->Wait(0.5f);
    EXPECT_EQ(GameManager::_instance->score, score);
}

TEST_F(Screens, PauseSoundButtonSwitchesIconAndClicksOnlyWhenTurningOn) {
    Start();
    StartGame();
    OpenPause();
    size_t s = sounds();
    ASSERT_TRUE(r->Tap("Sound"));
    EXPECT_EQ(PrefKeys::GetVolume(), 0);
    EXPECT_EQ(Pause_Handler::_instance->_volumeSprite->spriteName, "Mute");
    // By the time the click would sound, the volume is already 0, so switching off is silent and
    // only switching on is heard.
    EXPECT_TRUE(ClipsSince(*r, s).empty());
    s = sounds();
    ASSERT_TRUE(r->Tap("Sound"));
    EXPECT_EQ(PrefKeys::GetVolume(), 1);
    EXPECT_EQ(Pause_Handler::_instance->_volumeSprite->spriteName, "Volume");
    EXPECT_EQ(ClipsSince(*r, s), std::vector<std::string>{"btn_Clip"});
    // Outlasts the half second after which Resume or Restart would have closed the screen, proving
    // that this button does not close it.
    r->Wait(0.6f);
    EXPECT_TRUE(Shown(pause));
}

TEST_F(Screens, PauseThemeButtonKeepsTheScreenOpen) {
    Start();
    StartGame();
    OpenPause();
    const size_t v = vibrations();
    ASSERT_TRUE(r->Tap("Theme"));
    EXPECT_EQ(PrefKeys::GetCurrentTheme(), 14);
    EXPECT_GT(vibrations(), v);
    r->Wait(0.6f);
    EXPECT_TRUE(Shown(pause));
}

TEST_F(Screens, SettingsTogglesAndControlStyle) {
    Start();
    ASSERT_TRUE(r->Tap("Settings"));
    EXPECT_FALSE(Shown(menu));
    ASSERT_TRUE(Shown(settings));
    Settings_Handler* st = Settings_Handler::_instance;
    EXPECT_EQ(st->controlType, ControlType::Extensive);
    EXPECT_EQ(st->ControlLabel->text, "Extensive");
    // The line sprite marks vibration as off: it is hidden while the stored value is 1 and shown
    // while it is 0.
    EXPECT_FALSE(st->_HapticLineSprite->gameObject()->activeSelf());

    // The vibration button never vibrates, even when it switches vibration on.
    size_t v = vibrations();
    ASSERT_TRUE(r->Tap("Vibration"));
    EXPECT_EQ(PrefKeys::GetHaptic(), 0);
    EXPECT_TRUE(st->_HapticLineSprite->gameObject()->activeSelf());
    ASSERT_TRUE(r->Tap("Vibration"));
    EXPECT_EQ(PrefKeys::GetHaptic(), 1);
    EXPECT_FALSE(st->_HapticLineSprite->gameObject()->activeSelf());
    // The count is still the one from before both presses. The control button below is held to the
    // same count, so it must not vibrate either, although vibration is on again by then.
    EXPECT_EQ(vibrations(), v);

    ASSERT_TRUE(r->Tap("Control"));
    EXPECT_EQ(st->controlType, ControlType::Normal);
    EXPECT_EQ(st->ControlLabel->text, "Normal");
    EXPECT_EQ(InputManager::CurrentControlType(), ControlType::Normal);
    ASSERT_TRUE(r->Tap("Control"));
    EXPECT_EQ(st->controlType, ControlType::Extensive);
    EXPECT_EQ(st->ControlLabel->text, "Extensive");
    EXPECT_EQ(vibrations(), v);

    size_t s = sounds();
    ASSERT_TRUE(r->Tap("Sound"));
    EXPECT_EQ(st->_volumeSprite->spriteName, "Mute");
    EXPECT_TRUE(ClipsSince(*r, s).empty());
    // The first vibration since the count was taken, which shows that the setting really is on and
    // that the silence of the two buttons above was their own.
    EXPECT_GT(vibrations(), v);
    ASSERT_TRUE(r->Tap("Sound"));
    EXPECT_EQ(st->_volumeSprite->spriteName, "Volume");

    // Counted anew, since the sound presses have already raised the number and would make the Home
    // check pass by themselves.
    v = vibrations();
    ASSERT_TRUE(r->Tap("Home"));
    EXPECT_GT(vibrations(), v);
    EXPECT_FALSE(Shown(settings));
    EXPECT_TRUE(Shown(menu));
}

TEST_F(Screens, SettingsShowStoredStateWhenOpened) {
    // 5 is neither of the values the vibration button stores. The line sprite is expected to show,
    // so such a value reads as off.
    Start({{PrefKeys::Volume.name, 0}, {PrefKeys::Haptic.name, 5}});
    ASSERT_TRUE(r->Tap("Settings"));
    EXPECT_EQ(Settings_Handler::_instance->_volumeSprite->spriteName, "Mute");
    EXPECT_TRUE(Settings_Handler::_instance->_HapticLineSprite->gameObject()->activeSelf());
}

TEST_F(Screens, ConsentButtonFollowsTheLastReportWhereverTheMenuIs) {
    Start();
    r->Wait(1.0f);  // past the start-up decision's own report
    GameObject* consent = Settings_Handler::_instance->GDPRBtnObj;
    // Starts from a known state with the row absent, so its later appearance can only come from
    // the next report.
    Custom_IDN::isShowGDPRButton.Raise(false);
    ASSERT_TRUE(r->Tap("Settings"));
    EXPECT_FALSE(consent->activeSelf());
    // Heard while the menu is hidden behind Settings: the row comes at once and is there on the next opening.
    Custom_IDN::isShowGDPRButton.Raise(true);
    EXPECT_TRUE(MainMenu_Handler::_instance->isGDPRCountry);
    EXPECT_TRUE(Shown(consent));
    ASSERT_TRUE(r->Tap("Home"));
    ASSERT_TRUE(r->Tap("Settings"));
    EXPECT_TRUE(Shown(consent));
    ASSERT_TRUE(r->Tap("Home"));
    Custom_IDN::isShowGDPRButton.Raise(false);
    ASSERT_TRUE(r->Tap("Settings"));
    EXPECT_FALSE(consent->activeSelf());
    // Heard during a game: kept for when the player comes back.
    ASSERT_TRUE(r->Tap("Home"));
    StartGame();
    Custom_IDN::isShowGDPRButton.Raise(true);
    OpenPause();
    ASSERT_TRUE(r->Tap("Home"));
    r->Wait(0.6f);
    ASSERT_TRUE(r->Tap("Settings"));
    EXPECT_TRUE(Shown(consent));
}

// The player leaves the menu before the consent report, which comes 0.5 s after the decision; the lookup fails,
// so the player counts as being in a country that asks for consent and the row belongs in Settings.
struct EarlyLeave {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits, as GoogleTest requires.
    const char* name;
    int storedConsent;  // the answer from an earlier run; unanswered: the popup asks first
    bool playFirst;     // into a game at once and back home, or straight to Settings
};

// Inherits the fixture's helpers as well as the parameter, so the body can use Start(),
// StartGame() and GetParam() together.
class ConsentRowAfterAnEarlyLeave : public Screens, public ::testing::WithParamInterface<EarlyLeave> {};

TEST_P(ConsentRowAfterAnEarlyLeave, IsThereWhenSettingsOpen) {
    const EarlyLeave& c = GetParam();
    Start({{PrefKeys::GDPR_Consent.name, c.storedConsent}});
    // The lookup fails on the network's thread, in the machine's time: waited for by the clock, not by frames,
    // so that a busy machine cannot make the game's time run out first.
    auto lookupOver = [&](const std::function<bool()>& done) {
        // Polls the condition, running one game frame and a 200 microsecond sleep between looks:
        // the frames let the game take up the network's answer, and the sleep leaves the other
        // thread time to run. Returns false after ten real seconds, so a lookup that never ends
        // fails the test instead of hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            r->Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    };
    // An unanswered player gets the popup and has to tap Accept before the menu can be used; with
    // a stored answer no button appears, so the country flag is watched instead.
    if (c.storedConsent == PrefKeys::ConsentUnanswered) {
        ASSERT_TRUE(lookupOver([&] { return r->FindButton("Accept") != nullptr; }));
        ASSERT_TRUE(r->Tap("Accept"));
    } else {
        // The stored answer is applied once the lookup has failed.
        ASSERT_TRUE(lookupOver([] { return GDPR::Instance() && GDPR::Instance()->isGDPRCountry; }));
    }
    if (c.playFirst) {
        StartGame();
        OpenPause();
        ASSERT_TRUE(r->Tap("Home"));
        r->Wait(0.6f);
    }
    ASSERT_TRUE(r->Tap("Settings"));
    // Straight into Settings, hardly any game time has passed since the decision, so the report
    // arrives during this wait with the screen already open. After a game it has come earlier,
    // while the menu was hidden.
    r->Wait(0.5f);
    EXPECT_TRUE(MainMenu_Handler::_instance->isGDPRCountry);
    EXPECT_TRUE(Shown(Settings_Handler::_instance->GDPRBtnObj));
}

INSTANTIATE_TEST_SUITE_P(Consent, ConsentRowAfterAnEarlyLeave,
                         ::testing::Values(EarlyLeave{"StoredThenSettings", PrefKeys::ConsentAccepted, false},
                                           EarlyLeave{"StoredThenPlay", PrefKeys::ConsentAccepted, true},
                                           EarlyLeave{"AcceptThenPlay", PrefKeys::ConsentUnanswered, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Screens, TutorialReplayDiscardsTheSavedGame) {
    Start();
    StartGame();
    ASSERT_TRUE(r->Drag(0, 0, 0));
    r->Wait(1.5f);
    ASSERT_TRUE(SaveExists());
    OpenPause();
    ASSERT_TRUE(r->Tap("Home"));
    r->Wait(0.6f);
    ASSERT_TRUE(r->Tap("Settings"));
    const size_t v = vibrations();
    ASSERT_TRUE(r->Tap("Tutorial"));
    ASSERT_TRUE(r->Tap("Yes"));
    EXPECT_GT(vibrations(), v);
    EXPECT_FALSE(Shown(settings));
    EXPECT_FALSE(Shown(menu));
    EXPECT_EQ(GameManager::_instance->score, 0);
    EXPECT_EQ(PrefKeys::GetTutorial(), 1);
    EXPECT_EQ(MainMenu_Handler::_instance->_scoreLable->text, "0");
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col) EXPECT_FALSE(GridManager::GridArray[row][col]->HasChild());
    // Without the file, the next Play has nothing to resume and cannot bring the discarded game
    // back.
    EXPECT_FALSE(SaveExists());
}

// "Restart" and "How to play" throw the game in progress away: with a tile placed they ask first, and "No"
// keeps the game as it was; with nothing to lose they go on at once.
TEST_F(Screens, DestructivePressesAskFirst) {
    // Describes how to reach a button that discards the game, so that both buttons run through the
    // same checks. The taps in the list start from a running game.
    struct Way {
        const char* name;
        std::vector<const char*> to;  // taps that lead to the screen with the button
        const char* button;
        bool onPause;  // else on the settings screen
    };
    const Way ways[] = {{"restart", {"Pause"}, "Restart", true},
                        {"how to play", {"Pause", "Home", "Settings"}, "Tutorial", false}};
    for (const Way& way : ways) {
        for (bool progress : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (progress ? " with a tile placed" : " on a fresh deal"));
            // Each of the four rounds gets its own runner, so a game or save from one round cannot
            // count as progress in the next.
            Start();
            StartGame();
            if (progress) {
                ASSERT_TRUE(r->Drag(0, 0, 0));
                r->Wait(1.5f);
            }
            const int score = GameManager::_instance->score;
            // Ties the round to its premise: the score is above 0 exactly when a tile was placed.
            ASSERT_EQ(score > 0, progress);
            GameObject* box = r->ctx().Named("ConfirmBox");
            auto screen = [&] { return way.onPause ? pause : settings; };
            ASSERT_NE(box, nullptr);
            auto walk = [&] {
                for (const char* tap : way.to) {
                    ASSERT_TRUE(r->Tap(tap)) << tap;
                    // Lets each screen finish its slide or closing before the next tap, which
                    // might otherwise meet a button still moving or covered.
                    r->Wait(0.6f);
                }
            };
            walk();
            ASSERT_TRUE(r->Tap(way.button));
            r->Step();
            if (!progress) {
                EXPECT_FALSE(Shown(box));
                // Long enough for the old screen to close; the box is checked again afterwards in
                // case it came late.
                r->Wait(0.6f);
                EXPECT_FALSE(Shown(screen())) << "gone on at once";
                EXPECT_FALSE(Shown(box));
                continue;
            }
            ASSERT_TRUE(Shown(box));
            // Joining the labels with a bar checks the wording and the order in a single
            // comparison, and an extra label would show up as well.
            std::string asked;
            for (Label* l : box->GetComponentsInChildren<Label>()) asked += l->text + "|";
            EXPECT_EQ(asked, "Start over?|This game will be lost.|No|Yes|");
            EXPECT_TRUE(Shown(screen()));
            // A missing save reads as -1, which can never equal the score, so this also proves
            // that the file is still there.
            EXPECT_EQ(SaveManager::ReadSavedScore().value_or(-1), score);
            // The buttons under the box are out of reach while it asks.
            r->Tap(way.button);
            // Whether the tap found the button is left unchecked; what counts is that the box
            // stays and the save is untouched.
            r->Step();
            EXPECT_TRUE(Shown(box));
            EXPECT_EQ(SaveManager::ReadSavedScore().value_or(-1), score);

            ASSERT_TRUE(r->Tap("No"));
            r->Wait(0.6f);
            EXPECT_FALSE(Shown(box));
            EXPECT_TRUE(Shown(screen()));
            EXPECT_EQ(SaveManager::ReadSavedScore().value_or(-1), score) << "the game is kept";
            EXPECT_EQ(GameManager::_instance->score, score);

            // Pressing again after No shows that declining leaves the button working and that the
            // question is asked anew.
            ASSERT_TRUE(r->Tap(way.button));
            r->Step();
            ASSERT_TRUE(r->Tap("Yes"));
            r->Wait(0.6f);
            EXPECT_FALSE(Shown(box));
            EXPECT_FALSE(Shown(screen()));
            EXPECT_EQ(GameManager::_instance->score, 0);
            // Here a missing save reads as 0, so the check passes whether the file is gone or
            // holds the new game, but not if the old score remains.
            EXPECT_NE(SaveManager::ReadSavedScore().value_or(0), score);
        }
    }
}

TEST_F(Screens, GameOverScreenResults) {
    struct Case {
        int score, best;
        const char* headline;
        bool celebrated;
    };
    // Reaching the best is enough: 50 against 50 is celebrated, and so is 0 against 0, while 30
    // against 50 is not.
    for (Case c : std::vector<Case>{
             {0, 0, "New Best Score", true}, {50, 50, "New Best Score", true}, {30, 50, "No More Moves!", false}}) {
        SCOPED_TRACE(std::to_string(c.score) + " against " + std::to_string(c.best));
        // A fresh runner for each case also empties the record of sounds, so the clip count below
        // belongs to this case alone.
        Start({{PrefKeys::BestScore.name, c.best}});
        GameOver_Handler* g = GameOver_Handler::_instance;
        ASSERT_NE(g, nullptr);
        GameManager::_instance->score = c.score;
        g->EnableScreen(true);
        EXPECT_TRUE(Shown(gameOver));
        EXPECT_EQ(g->_resultLable->text, c.headline);
        EXPECT_EQ(CountClip(*r, "BestScore_Clip"), c.celebrated ? 1 : 0);
        EXPECT_EQ(g->_cupIconObj->activeSelf(), !c.celebrated);
        if (c.celebrated) {
            // The card uses one set of labels or the other; the unused ones must be blank, or two
            // results would be drawn together.
            EXPECT_EQ(g->_newBestScoreLable->text, std::to_string(c.score));
            EXPECT_EQ(g->_scoreLable->text, "");
            EXPECT_EQ(g->_bestScoreLable->text, "");
        } else {
            EXPECT_EQ(g->_newBestScoreLable->text, "");
            EXPECT_EQ(g->_scoreLable->text, std::to_string(c.score));
            EXPECT_EQ(g->_bestScoreLable->text, std::to_string(c.best));
        }
        EXPECT_EQ(g->_BtnsTweenPos->transform().localPosition, Vec3(0, 700, 0));
        r->Wait(0.6f);  // the slide ends at rest
        EXPECT_EQ(g->_BtnsTweenPos->transform().localPosition, Vec3(0, 0, 0));
    }
}

TEST_F(Screens, GameOverButtonsSlideOutThenAct) {
    Start();
    GameOver_Handler* g = GameOver_Handler::_instance;
    // The result card is opened directly from the menu, without a game. The menu has to be hidden
    // by hand, or its return after the tap could not be seen.
    menu->SetActive(false);
    g->EnableScreen(true);
    r->Wait(0.6f);
    const size_t v = vibrations();
    ASSERT_TRUE(r->Tap("Menu"));
    // Together with the 0.07 s below this brackets the half-second delay: nothing has changed at
    // 0.45 s, and everything has by 0.52 s.
    r->Wait(0.45f);
    EXPECT_TRUE(Shown(gameOver));
    EXPECT_FALSE(Shown(menu));
    r->Wait(0.07f);
    EXPECT_FALSE(Shown(gameOver));
    EXPECT_TRUE(Shown(menu));
    EXPECT_EQ(g->_BtnsTweenPos->transform().localPosition, Vec3(0, -700, 0));

    menu->SetActive(false);
    g->EnableScreen(true);
    r->Wait(0.6f);
    ASSERT_TRUE(r->Tap("Replay"));
    r->Wait(0.45f);
    // The replay has not begun yet: the new game starts only once the card has slid out.
    EXPECT_FALSE(r->InputAllowed());
    r->Wait(0.1f);
    EXPECT_FALSE(Shown(gameOver));
    EXPECT_TRUE(r->WaitUntil([&] { return r->InputAllowed(); }));
    EXPECT_EQ(vibrations(), v);  // these buttons do not vibrate
}

// A resumed position with no move left ends at once; the menu then shows the final score and celebrates
// the new best once.
// A game that ends above the best is celebrated once, on its result card; the menu it leads to shows the
// scores without a second celebration.
TEST_F(Screens, EndOfAGameWithANewBestCelebratesOnceOnTheResultCard) {
    Start({{PrefKeys::BestScore.name, 10}});
    std::string grid;
    // Fills all 36 cells, with a comma before each entry but the first:
    // {"x":0,"y":0,"number":1},{"x":0,"y":1,"number":1} and so on. The one shape in the tray then
    // has no free cell, so the resumed game is over.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            grid += std::string(grid.empty() ? "" : ",") + "{\"x\":" + std::to_string(x) +
                    ",\"y\":" + std::to_string(y) + ",\"number\":1}";
    SaveManager::CreateFile(
        SaveManager::kFolder, SaveManager::kFile,
        "{\"Score\":50,\"Grid\":[" + grid + "],\"ShapeArray\":[{\"Shape\":0,\"ShapeNumbers\":{\"0\":1}}]}");
    ASSERT_TRUE(r->Tap("Play"));
    GameObject* card = r->ctx().Named("GameOverScreen");
    ASSERT_TRUE(r->WaitUntil([&] { return Shown(card); }, 30));
    EXPECT_FALSE(Shown(menu));
    // The stored best rises from 10 to 50 before the card is checked.
    EXPECT_EQ(PrefKeys::GetBestScore(), 50);
    EXPECT_EQ(GameOver_Handler::_instance->_resultLable->text, "New Best Score");
    EXPECT_EQ(GameOver_Handler::_instance->_newBestScoreLable->text, "50");
    EXPECT_EQ(CountClip(*r, "gameover_Clip"), 1);
    EXPECT_EQ(CountClip(*r, "BestScore_Clip"), 1);
    r->Step();
    for (auto* p : Particles_Handler::_instance->_particlesArray) EXPECT_TRUE(p->isPlaying());
    // The shake that moves the view must have ended exactly at rest, or the layout would stay
    // shifted.
    EXPECT_EQ(ShakeEffect::instance->transform().localPosition, Vec3(0, 0, 0));

    r->Wait(0.5f);
    ASSERT_TRUE(r->Tap("Menu"));
    ASSERT_TRUE(r->WaitUntil([&] { return Shown(menu); }, 2));
    EXPECT_EQ(MainMenu_Handler::_instance->_scoreLable->text, "50");
    EXPECT_EQ(MainMenu_Handler::_instance->_bestLable->text, "50");
    EXPECT_FALSE(NewBestBanner::_instance->shown()) << "celebrated once, on the card";
    // Leaving the menu and returning shows it anew, which would celebrate again if the request
    // were still pending.
    ASSERT_TRUE(r->Tap("Settings"));
    ASSERT_TRUE(r->Tap("Home"));
    EXPECT_EQ(CountClip(*r, "BestScore_Clip"), 1);
}

// Thumb-sized targets on every screen, and every screen's buttons tappable by name.
TEST_F(Screens, EveryScreenButtonIsAtLeastThumbSized) {
    Start();
    int checked = 0;
    for (auto* button : r->ctx().screens->GetComponentsInChildren<Button>()) {
        auto* box = button->gameObject()->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << button->gameObject()->name;
        // The collider is what takes the touch, so its size is measured and not the picture's, in
        // the layout's own units.
        EXPECT_GE(box->size.x, 88) << button->gameObject()->name;
        EXPECT_GE(box->size.y, 88) << button->gameObject()->name;
        ++checked;
    }
    // Guards against an empty search, with which the loop above would pass without having checked
    // a single button.
    EXPECT_GT(checked, 0);
    for (const char* name : {"Play", "Theme", "Settings", "Rate"}) EXPECT_NE(r->FindButton(name), nullptr) << name;
}

}  // namespace
}  // namespace zumlo
