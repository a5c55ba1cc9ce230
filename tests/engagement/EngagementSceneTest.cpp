/*
 * Plays games in the headless runner and checks what surrounds them: analytics under consent, the
 * rating box, store links, sharing and haptics. Make sets the stored consent and the remote
 * settings before the scene starts, and its ads never fill, so no video or offer delays a game's
 * end. The tests then step simulated time and read the effects where they land: in the analytics
 * files, the preferences, the data folder and the calls the headless backend records. Several
 * checks depend on waits that are longer or shorter than a delay in the game, so changing such a
 * delay means changing the waits too.
 */
#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "SceneRun.h"
#include "platform/device/Share.h"
#include "platform/storage/Files.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Widget.h"
#include "presentation/ShareNotice.h"
#include "services/AppRater.h"
#include "services/Custom_FacebookAnalytics.h"
#include "services/Custom_Gameanalytics.h"
#include "services/Custom_Sharing.h"

namespace zumlo::testing {
namespace {

// Ads that never fill: every game ends straight to the menu, without the continue offer.
constexpr const char* kNoVideos = R"({"rewarded": {"fill": 0}, "interstitial": {"fill": 0}})";

class EngagementSceneTest : public ::testing::Test {
protected:
    // The new run is built before the assignment drops the old one, so a test that needs a second
    // run resets the first beforehand; otherwise two scenes would be alive at once.
    void Make(int consent, std::string remote = "") {
        run = std::make_unique<SceneRun>(
            SceneRun::Setup{{{PrefKeys::GDPR_Consent.name, consent}}, kNoVideos, std::move(remote)});
    }
    GameRunner& r() { return run->r(); }
    // Reads the file anew at each call, so a list taken earlier does not grow with later events.
    std::vector<nlohmann::json> Progression() { return ReadLines(AnalyticsLog::ProgressionFile()); }
    std::vector<nlohmann::json> AppEvents() { return ReadLines(AnalyticsLog::AppEventsFile()); }
    // Both services' lines as "service kind:name[:status]", in the order they were sent.
    std::vector<std::string> Both() {
        auto p = Progression(), a = AppEvents();
        std::vector<nlohmann::json> all(p.begin(), p.end());
        all.insert(all.end(), a.begin(), a.end());
        // Each service writes a file of its own; only the "seq" number tells how lines of the two
        // files follow one another.
        std::sort(all.begin(), all.end(), [](auto& x, auto& y) { return x["seq"] < y["seq"]; });
        std::vector<std::string> out;
        // The init lines must be kept here: without the flag Summary would return an empty list
        // for them, and there would be no element 0 to take.
        for (auto& l : all) out.push_back(l["service"].get<std::string>() + " " + Summary({l}, true)[0]);
        return out;
    }
    // Null as long as no AppRater exists.
    GameObject* RateBox() {
        return AppRater::Instance() ? AppRater::Instance()->AppReviewAndroidBoxObj.get() : nullptr;
    }

    std::unique_ptr<SceneRun> run;
};

TEST_F(EngagementSceneTest, WithConsentOpenEventsComeASecondAfterTheDecisionThenGameEventsAppEventsFirst) {
    Make(PrefKeys::ConsentAccepted);
    ASSERT_TRUE(run->StepUntil([&] { return run->ConsentApplied(); }));
    // The open event's delay is measured from the frame on which consent is first seen applied.
    const double decided = Time::timeAsDouble;
    // The first game starts before the app-events service is ready: its start reaches only the progression
    // service.
    ASSERT_TRUE(run->PlayOneGame());
    ASSERT_TRUE(run->PlayOneGame());
    r().Wait(1);

    const auto p = Progression();
    const auto open = std::find_if(p.begin(), p.end(), [](auto& l) { return l["kind"] == "design"; });
    ASSERT_NE(open, p.end());
    EXPECT_NEAR((*open)["time"].get<double>() - decided, 1.0, 0.05);

    // The whole sequence is compared, so an extra, missing or swapped line fails. An init line has
    // an empty name and therefore ends in a colon. Once both services are ready, each game event
    // appears twice, the app-events line first.
    EXPECT_EQ(Both(), (Strings{
                          "progression init:",
                          "progression progression:Infinite:start",
                          "appevents init:",
                          "appevents activate:",
                          "progression design:Game_Custom_Open",
                          "appevents event:Game_Custom_Open",
                          "appevents event:Infinite_Complete",
                          "progression progression:Infinite:complete",
                          "appevents event:Infinite_Start",
                          "progression progression:Infinite:start",
                          "appevents event:Infinite_Complete",
                          "progression progression:Infinite:complete",
                      }));
}

TEST_F(EngagementSceneTest, WithoutConsentNothingIsAttachedAndNothingRecorded) {
    for (int consent : {PrefKeys::ConsentRejected, PrefKeys::ConsentUnanswered}) {
        Make(consent);
        r().Step(10);
        if (consent == PrefKeys::ConsentRejected) {
            ASSERT_TRUE(run->PlayOneGame()) << consent;
        }
        // Outlasts the one-second delay of the open event, so an event that was merely late would
        // be found too.
        r().Wait(4);
        EXPECT_EQ(Custom_FacebookAnalytics::Instance(), nullptr) << consent;
        EXPECT_EQ(Custom_Gameanalytics::Instance(), nullptr) << consent;
        // Not even the folder may be created, which is stricter than finding no lines in it.
        EXPECT_FALSE(std::filesystem::exists(AnalyticsLog::Folder())) << consent;
        run.reset();
    }
}

TEST_F(EngagementSceneTest, RepeatedConsentAttachesOnceARefusalCancelsTheOpenEventALaterConsentSendsAgain) {
    Make(PrefKeys::ConsentAccepted);
    ASSERT_TRUE(run->StepUntil([&] { return run->ConsentApplied(); }));
    // Counts over the whole file, so the number only grows: 1 after the first consent, still 1
    // after the cancelled one, 2 at the end.
    auto opens = [&] {
        int n = 0;
        for (auto& l : Progression()) n += l["kind"] == "design" && l["name"] == "Game_Custom_Open";
        return n;
    };
    r().Step(2);
    Custom_IDN::GDPRGiven(true);  // applied again: no second adapter
    r().Wait(2);
    EXPECT_EQ(opens(), 1);
    // Counts the components themselves, because Instance() would give a single adapter even if a
    // second were attached.
    EXPECT_EQ(Custom_IDN::Instance()->gameObject()->GetComponentsInChildren<Custom_Gameanalytics>().size(), 1u);

    Custom_IDN::GDPRGiven(false);
    r().Step(2);
    EXPECT_EQ(Custom_Gameanalytics::Instance(), nullptr);
    Custom_IDN::GDPRGiven(true);
    r().Step(5);
    Custom_IDN::GDPRGiven(false);  // withdrawn before the fresh adapter's open event
    // Longer than the open event's delay, so a timer that outlived its adapter would have raised
    // the count by now.
    r().Wait(2);
    EXPECT_EQ(opens(), 1);
    Custom_IDN::GDPRGiven(true);
    r().Wait(2);
    EXPECT_EQ(opens(), 2);
}

TEST_F(EngagementSceneTest, ReturningFromTheBackgroundReportsAnAppActivation) {
    Make(PrefKeys::ConsentAccepted);
    ASSERT_TRUE(run->StepUntil([&] { return run->ConsentApplied(); }));
    // Gives the app-events service time to start and write its first activation, the one that the
    // return from the background is counted on top of.
    r().Wait(3);
    r().backend().QueueFocusLost();
    r().Step(5);
    r().backend().QueueFocusGained();
    r().Step(5);
    int activations = 0;
    for (auto& l : AppEvents()) activations += l["kind"] == "activate";
    EXPECT_EQ(activations, 2);
}

TEST_F(EngagementSceneTest, TheRatingBoxComesAtTheFourthFinishedGameOnlyAndNeverAgain) {
    Make(PrefKeys::ConsentAccepted);
    // Eight games are twice four, so a box that came back at every fourth game would be caught at
    // the last one.
    for (int game = 1; game <= 8; ++game) {
        ASSERT_TRUE(run->PlayOneGame()) << game;
        r().Step(2);
        if (game == 4) {
            ASSERT_TRUE(Shown(RateBox()));
            EXPECT_EQ(PrefKeys::GetReviewPopupOpen(), 1);
            EXPECT_EQ(RateBox()->FindChild("GameName")->GetComponent<Label>()->text,
                      "Enjoying\n" + Application::productName + "?");
            ASSERT_TRUE(r().Tap("NoBtn"));
            r().Step(2);
        }
        // Holds for the fourth game as well, where the box has just been dismissed with "NoBtn".
        EXPECT_FALSE(Shown(RateBox())) << game;
    }
    // Declining must not have opened the store page.
    EXPECT_TRUE(r().backend().lastOpenedURL().empty());
}

// A rating prompt that comes due at a game's end waits behind the result card: it shows on the menu the card
// leads to, or, after "Play again", on the next menu.
TEST_F(EngagementSceneTest, TheRatingBoxWaitsForTheMenuAfterTheResultCard) {
    for (const char* leave : {"Menu", "Replay"}) {
        SCOPED_TRACE(leave);
        run.reset();
        // With a frequency of 1 the prompt is already due at the end of the first game.
        Make(PrefKeys::ConsentAccepted, R"({"RateFrequency": 1})");
        ASSERT_TRUE(run->ToTheCard());
        r().Wait(0.5f);
        EXPECT_FALSE(Shown(RateBox())) << "not over the card";
        ASSERT_TRUE(r().Tap(leave));
        r().Wait(1.0f);
        // "Replay" starts another game, so the menu is reached through the pause panel, and the
        // prompt must still be waiting by then.
        if (std::string(leave) == "Replay") {
            EXPECT_FALSE(Shown(RateBox())) << "not over the new game";
            ASSERT_TRUE(r().Tap("Pause"));
            r().Wait(0.6f);
            ASSERT_TRUE(r().Tap("Home"));
            r().Wait(1.0f);
        }
        // Makes sure the menu is really up, so the check on the box says something about the menu.
        ASSERT_TRUE(Shown(r().ctx().Named("MainMenu")));
        EXPECT_TRUE(Shown(RateBox())) << "on the menu";
    }
}

TEST_F(EngagementSceneTest, TheRemoteRatingFrequencyMovesTheBoxAndYesOpensTheStorePage) {
    Make(PrefKeys::ConsentAccepted, R"({"RateFrequency": 2})");
    ASSERT_TRUE(run->PlayOneGame());
    r().Step(2);
    EXPECT_FALSE(Shown(RateBox()));
    ASSERT_TRUE(run->PlayOneGame());
    r().Step(2);
    ASSERT_TRUE(Shown(RateBox()));
    ASSERT_TRUE(r().Tap("YesBtn"));
    // The backend keeps the address it was asked to open, so the test can compare it.
    EXPECT_EQ(r().backend().lastOpenedURL(), "market://details?id=" + Application::identifier);
    r().Step(2);
    EXPECT_FALSE(Shown(RateBox()));
}

TEST_F(EngagementSceneTest, StoreLinksCarryTheIdentifierUnderIdAndTheShareTextLeadsToTheWebPage) {
    Make(PrefKeys::ConsentAccepted);
    r().Step(10);
    EXPECT_EQ(Custom_IDN::GetRateLink(), "market://details?id=" + Application::identifier);
    EXPECT_EQ(Custom_IDN::GetRateHttpLink(),
              "https://play.google.com/store/apps/details?id=" + Application::identifier);
    // The button uses the store-app address, while the shared text carries the web address, which
    // also opens where there is no store app.
    ASSERT_TRUE(r().Tap("Rate"));
    EXPECT_EQ(r().backend().lastOpenedURL(), Custom_IDN::GetRateLink());

    ASSERT_NE(Custom_Sharing::instance, nullptr);
    Custom_Sharing::instance->Share();
    r().Wait(0.2f);
    const std::string text = "Awesome Puzzle game. Try it! " + Custom_IDN::GetRateHttpLink();
    EXPECT_EQ(Custom_Sharing::instance->message, text);
    EXPECT_EQ(r().backend().clipboardText(), text);
    const ShareIntent& sent = ShareAction::LastIntent();
    ASSERT_NE(sent.extra(ShareAction::EXTRA_STREAM), nullptr);
    // The stream extra holds the web link, not a picture, although a screenshot is saved to the
    // data folder as well.
    EXPECT_EQ(sent.extra(ShareAction::EXTRA_STREAM)->values, std::vector<std::string>{Custom_IDN::GetRateHttpLink()});
    EXPECT_EQ(sent.extra(ShareAction::EXTRA_SUBJECT)->values, std::vector<std::string>{Application::productName});
    EXPECT_TRUE(Files::Exists(r().dataDir() + "/screenshot.png"));
}

// Where the text went to the clipboard the player is told so for a moment; a share sheet is its own answer, and a
// failed share says nothing of the game's own.
TEST_F(EngagementSceneTest, AShareCopiedToTheClipboardSaysSoForAMoment) {
    Make(PrefKeys::ConsentAccepted);
    r().Step(10);
    ASSERT_NE(ShareNotice::_instance, nullptr);
    ASSERT_NE(ShareNotice::_instance->_card, nullptr);
    const Label* label = ShareNotice::_instance->_card->FindChild("Label")->GetComponent<Label>();
    EXPECT_EQ(label->text, "Copied to the clipboard");
    EXPECT_FALSE(ShareNotice::_instance->shown());

    ASSERT_NE(Custom_Sharing::instance, nullptr);
    Custom_Sharing::instance->Share();
    r().Wait(0.2f);
    EXPECT_TRUE(ShareNotice::_instance->shown()) << "the headless clipboard took the text";
    r().Wait(1.0f);
    Custom_Sharing::instance->Share();  // a second share keeps it up for its own full time
    r().Wait(1.0f);
    // The second share came 1.2 s after the first. The notice is still up 1.0 s after it and gone
    // 1.8 s after it, so its time lies between the two. The first share's time alone would have
    // ended by about 1.8 s, before this check at 2.2 s: the second share started it afresh.
    EXPECT_TRUE(ShareNotice::_instance->shown());
    r().Wait(0.8f);
    EXPECT_FALSE(ShareNotice::_instance->shown());

    // The notice has already gone, so if it showed here it could only come from the outcome just
    // reported.
    for (const ShareOutcome outcome : {ShareOutcome::Sheet, ShareOutcome::Failed}) {
        ShareAction::ReportOutcome(outcome);
        r().Wait(0.2f);
        EXPECT_FALSE(ShareNotice::_instance->shown()) << static_cast<int>(outcome);
    }
    ShareAction::ReportOutcome(ShareOutcome::Copied);  // as a page's clipboard answers, between frames
    r().Step(1);
    EXPECT_TRUE(ShareNotice::_instance->shown());
}

TEST_F(EngagementSceneTest, APictureOfTheScreenIsTakenFromTheFrontEnd) {
    Make(PrefKeys::ConsentAccepted);
    r().Step(10);
    ASSERT_NE(Custom_Sharing::instance, nullptr);
    Custom_Sharing::instance->ShareSpecificTexture(Texture2D::Screen());
    // Loaded without a step in between: the file is written by the time the share call returns.
    // The surface belongs to the test, which frees it below.
    SDL_Surface* png = IMG_Load((r().dataDir() + "/screenshot.png").c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    SDL_FreeSurface(png);
}

TEST_F(EngagementSceneTest, FacadeHapticsReachTheDeviceUnlessSwitchedOff) {
    Make(PrefKeys::ConsentAccepted);
    r().Step(10);
    // The game may have vibrated before this point, so the checks count from here.
    const size_t before = r().backend().vibrations().size();
    Custom_IDN::TriggerHaptic(TriggerType::Heavy);
    Custom_IDN::TriggerHaptic(TriggerType::Medium);
    // The third call, with the value 9, must add nothing: three calls, two vibrations.
    Custom_IDN::TriggerHaptic(static_cast<TriggerType>(9));
    const auto& v = r().backend().vibrations();
    // Must stop the test on a mismatch, since the next lines index the two new entries.
    ASSERT_EQ(v.size(), before + 2);
    EXPECT_EQ(v[before].amplitude, 150);
    EXPECT_EQ(v[before + 1].amplitude, 100);
    // The preference is read at each trigger, so switching it off works at once in the running
    // scene.
    PrefKeys::Set(PrefKeys::Haptic, 0);
    Custom_IDN::TriggerHaptic(TriggerType::Light);
    EXPECT_EQ(r().backend().vibrations().size(), before + 2);
}

}  // namespace
}  // namespace zumlo::testing
