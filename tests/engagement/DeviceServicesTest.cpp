/*
 * Tries the device-facing services one at a time, without the game scene around them. Apart from
 * the PNG encoding test, which needs no engine, each test adds one component to an object in the
 * DeviceTest scene and drives it by direct calls and by engine frames through Step and Wait.
 * Effects are then read back from what the headless backend, ShareAction, Log and PlayerPrefs
 * recorded. Delayed calls and object removal show only after frames have run, so the steps between
 * a call and its check matter. Static state such as the FPS event and the application names
 * outlives a test, so the fixtures that touch it undo their changes in their destructors.
 */
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "EngagementFixture.h"
#include "platform/device/Share.h"
#include "platform/storage/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "platform/storage/PrefKeys.h"
#include "services/AppRater.h"
#include "services/CustomHaptic.h"
#include "services/Custom_IDN.h"
#include "services/Custom_Sharing.h"
#include "services/FPSChecker.h"

namespace zumlo::testing {
namespace {

// ---- frame-rate probe ----

class ProbeTest : public DeviceTest {
protected:
    // The subscription comes first, so no report from the probe can be missed. The closing Step
    // gives the new component a frame before any test starts it.
    ProbeTest() {
        token = Custom_IDN::FPSCheckComplete.Subscribe([this](float fps) { reports.push_back(fps); });
        probe = scene.CreateObject("Probe")->AddComponent<FPSChecker>();
        Step();
    }
    // The event is static and the handler captures this, so leaving it subscribed would let a
    // later report write into a destroyed fixture.
    ~ProbeTest() override { Custom_IDN::FPSCheckComplete.Unsubscribe(token); }
    // Feeds frames of the given times to the sampling probe until it reports (or the frames run out).
    void Feed(const std::vector<float>& pattern, int maxFrames) {
        // Update is called directly instead of stepping the engine, so deltaTime keeps exactly the
        // value set here. The probe disables itself when it reports, which ends the loop, and
        // maxFrames keeps a probe that never reports from hanging the test.
        for (int i = 0; i < maxFrames && probe->enabled(); ++i) {
            Time::deltaTime = pattern[i % pattern.size()];
            probe->Update();
        }
    }
    int token = 0;
    std::vector<float> reports;
    FPSChecker* probe = nullptr;
};

TEST_F(ProbeTest, TheReportIsTheMeanOfPerFrameRatesNotFramesOverTime) {
    struct Case {
        const char* what;
        std::vector<float> frames;
        float window;
        float expected;
    };
    const std::vector<Case> cases = {
        {"steady 60", {1 / 60.0f}, 2.0f, 60},
        {"alternating 30 and 90", {1 / 30.0f, 1 / 90.0f}, 1.99f, 60},  // 45 frames a second, yet 60
        {"one slow frame among fast ones", {0.5f, 0.01f, 0.01f, 0.01f}, 0.52f, (2 + 300) / 4.0f},
    };
    for (auto& c : cases) {
        // One probe serves all the cases, so earlier reports must go for the count of exactly one
        // to hold.
        reports.clear();
        probe->StartCheckingFPS(0, c.window);
        Step(2);  // "StartChecking" runs and sampling starts
        ASSERT_TRUE(probe->enabled()) << c.what;
        // The engine frames just stepped may already have been sampled. Emptying the list and the
        // counter leaves only the fed frames in the mean.
        probe->FPSList.clear();
        probe->timeCounter = 0;
        Feed(c.frames, 10000);
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_NEAR(reports[0], c.expected, 0.01) << c.what;
        EXPECT_FALSE(probe->enabled()) << c.what;
    }
}

TEST_F(ProbeTest, SamplesOnlyAfterTheDelayAndReportsOnceThroughTheFacadeLog) {
    probe->StartCheckingFPS(1.0f, 2.0f);
    // This stops short of the one-second delay, so the probe must still be disabled with nothing
    // sampled.
    Wait(0.9f);
    EXPECT_TRUE(probe->FPSList.empty());
    EXPECT_FALSE(probe->enabled());
    Wait(2.3f);  // about 1.02 s to 3.02 s: sampling, then the report
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0], 60, 0.01);
    // Two seconds at 60 frames a second are 120 samples. The range leaves room for the frames at
    // either edge of the window.
    EXPECT_GE(probe->FPSList.size(), 120u);
    EXPECT_LE(probe->FPSList.size(), 122u);
    EXPECT_EQ(Log::Lines().size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix check that leaves the
    // printed number open.
    EXPECT_EQ(Log::Lines()[0].rfind("FPS ============ ", 0), 0u);
    // Waits as long as the delay and the window together, so a probe that restarted itself would
    // have reported again.
    Wait(3);
    EXPECT_EQ(reports.size(), 1u);
}

// ---- haptics ----

class HapticTest : public DeviceTest {};

// Any stored value but 0 leaves vibration on, and so does a missing key. Each strength gives one
// 30 ms pulse, and only the amplitude goes up: 50, 100, 150.
TEST_F(HapticTest, StrengthsDifferOnlyInAmplitudeAndFollowTheVibrationSetting) {
    auto* haptic = scene.CreateObject("Haptic")->AddComponent<CustomHaptic>();
    Step();
    struct Case {
        const char* what;
        std::function<void()> pref;
        bool vibrates;
    };
    const std::vector<Case> cases = {
        {"never set", [] {}, true},
        {"on", [] { PlayerPrefs::SetInt("Haptic", 1); }, true},
        {"a stray non-zero value", [] { PlayerPrefs::SetInt("Haptic", 7); }, true},
        {"off", [] { PlayerPrefs::SetInt("Haptic", 0); }, false},
    };
    for (auto& c : cases) {
        // Fresh preferences for each case, so that a value stored by one case doesn't carry over
        // to the next.
        PlayerPrefs::OpenInMemory();
        c.pref();
        backend.haptics();
        // The backend keeps adding to one list across the cases, so each case looks only at the
        // entries past this count.
        const size_t before = backend.vibrations().size();
        haptic->Trigger_Light();
        haptic->Trigger_Medium();
        haptic->Trigger_Heavy();
        const auto& v = backend.vibrations();
        if (!c.vibrates) {
            EXPECT_EQ(v.size(), before) << c.what;
            continue;
        }
        // Must be an assertion that stops the test, because the loop below indexes these three
        // entries.
        ASSERT_EQ(v.size(), before + 3) << c.what;
        const int amplitudes[] = {50, 100, 150};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(v[before + i].ms, 30) << c.what;
            EXPECT_EQ(v[before + i].amplitude, amplitudes[i]) << c.what;
        }
    }
}

// ---- sharing ----

class ShareTest : public DeviceTest {
protected:
    ShareTest() {
        share = scene.CreateObject("Sharing")->AddComponent<Custom_Sharing>();
        Step();
    }
    Custom_Sharing* share = nullptr;
};

TEST_F(ShareTest, TheSendActionCarriesSubjectTextAndEitherTheLinkOrTheFiles) {
    share->ShareAndroid("body", "Zumlo", "https://example.org/x", {"/data/a.png"}, "text/html", false, "Pick");
    const ShareIntent& withLink = ShareAction::LastIntent();
    EXPECT_EQ(withLink.action, "android.intent.action.SEND");
    EXPECT_EQ(withLink.type, "text/html");
    ASSERT_EQ(withLink.extras.size(), 3u);
    EXPECT_EQ(withLink.extras[0].name, "android.intent.extra.SUBJECT");
    EXPECT_EQ(withLink.extras[0].values, std::vector<std::string>{"Zumlo"});
    EXPECT_EQ(withLink.extras[1].name, "android.intent.extra.TEXT");
    EXPECT_EQ(withLink.extras[1].values, std::vector<std::string>{"body"});
    EXPECT_EQ(withLink.extras[2].name, "android.intent.extra.STREAM");
    EXPECT_EQ(withLink.extras[2].values, std::vector<std::string>{"https://example.org/x"});
    EXPECT_FALSE(withLink.chooser);
    EXPECT_EQ(backend.clipboardText(), "body");

    share->ShareAndroid("body", "Zumlo", "", {"/data/a.png", "/data/b.png"}, "image/png", true, "Pick");
    const ShareIntent& withFiles = ShareAction::LastIntent();
    ASSERT_EQ(withFiles.extras.size(), 3u);
    EXPECT_EQ(withFiles.extras[2].name, "android.intent.extra.STREAM");
    EXPECT_EQ(withFiles.extras[2].values, (std::vector<std::string>{"file:///data/a.png", "file:///data/b.png"}));
    EXPECT_TRUE(withFiles.chooser);
    EXPECT_EQ(withFiles.chooserTitle, "Pick");

    share->ShareAndroid("body", "Zumlo", "", {}, "text/html", false, "Pick");
    EXPECT_EQ(ShareAction::LastIntent().extras.size(), 2u);
}

// The file is written during the call, while the send action starts only after a delay, so the two
// are checked on either side of a Wait. A second, different picture must leave the bytes of the
// first file untouched.
TEST_F(ShareTest, TheFirstPictureIsWrittenAsPngAndNeverReplaced) {
    const int started = ShareAction::StartedCount();
    share->ShareSpecificTexture(Texture2D::Solid(3, 2, 10, 20, 30, 255));
    const std::string file = dir + "/screenshot.png";
    ASSERT_EQ(share->path, std::vector<std::string>{file});
    EXPECT_EQ(share->message, "Awesome Puzzle game. Try it! ");  // no facade here: no store link
    EXPECT_EQ(ShareAction::StartedCount(), started);             // the send action waits 0.1 s
    Wait(0.15f);
    EXPECT_EQ(ShareAction::StartedCount(), started + 1);
    EXPECT_EQ(ShareAction::LastIntent().type, "text/html");

    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 3);
    EXPECT_EQ(png->h, 2);
    // Converting to RGBA32 fixes the byte order as red, green, blue, alpha, whatever pixel format
    // the loader chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    // One pitch skips the first row and 2 * 4 bytes skip two pixels, which lands on the last pixel
    // of the 3 by 2 picture.
    const auto* px = static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch + 2 * 4;  // bottom right
    EXPECT_EQ(px[0], 10);
    EXPECT_EQ(px[1], 20);
    EXPECT_EQ(px[2], 30);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);

    const auto first = Files::ReadAll(file);
    share->ShareSpecificTexture(Texture2D::Solid(8, 8, 200, 0, 0, 255));
    EXPECT_EQ(Files::ReadAll(file), first);
}

// A stored deflate block holds at most 65535 bytes. The 120 rows of 1200 pixel bytes plus one
// filter byte each make 144120 bytes, so the data splits into 65535, 65535 and 13050.
TEST(PngEncoding, LargePicturesSpanSeveralDeflateBlocksAndDecodeExactly) {
    Texture2D t;
    t.width = 300;
    t.height = 120;  // 144 kB of scanlines: three stored blocks
    t.pixels.resize(size_t(t.width) * t.height * 4);
    // Neighbouring bytes differ and the i / 7 term keeps the pattern from repeating every 256
    // bytes, so a lost or shifted byte at a block border shows up.
    for (size_t i = 0; i < t.pixels.size(); ++i) t.pixels[i] = uint8_t(i * 31 + i / 7);
    const auto bytes = t.EncodeToPNG();
    ASSERT_FALSE(bytes.empty());
    // The stream only points into bytes, which must stay alive until loading is done.
    // IMG_LoadPNG_RW doesn't close the stream, hence the explicit close.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* png = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    ASSERT_NE(png, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    bool same = true;
    // Rows are compared one by one because the surface may pad its rows, making pitch larger than
    // width * 4.
    for (int y = 0; y < t.height && same; ++y)
        same = std::memcmp(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                           t.pixels.data() + size_t(y) * t.width * 4, size_t(t.width) * 4) == 0;
    EXPECT_TRUE(same);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);

    EXPECT_TRUE(Texture2D{}.EncodeToPNG().empty());
    Texture2D wrong = Texture2D::Solid(4, 4, 1, 2, 3);
    // Leaves 63 bytes where a 4 by 4 picture needs 64. A pixel buffer that doesn't match the size
    // encodes to nothing, as does an empty texture.
    wrong.pixels.pop_back();
    EXPECT_TRUE(wrong.EncodeToPNG().empty());
}

// ---- rating box ----

class RateBoxTest : public DeviceTest {
protected:
    // Builds the smallest template the box needs: a title label and two buttons, which the tests
    // look up by these names. The application names are saved before they are replaced, since they
    // are static.
    RateBoxTest() {
        tmpl = scene.CreateTemplate("RateBox");
        scene.CreateObject("GameName", tmpl)->AddComponent<Label>();
        for (const char* b : {"YesBtn", "NoBtn"}) scene.CreateObject(b, tmpl)->AddComponent<Button>();
        rater = scene.CreateObject("Rater")->AddComponent<AppRater>();
        rater->rateBoxTemplate = tmpl;
        savedName = Application::productName;
        savedId = Application::identifier;
        Application::productName = "Tiny Tens";
        Application::identifier = "org.example.tens";
    }
    ~RateBoxTest() override {
        Application::productName = savedName;
        Application::identifier = savedId;
    }
    // Becomes null once the box has been destroyed, which the tests use as the sign that it has
    // gone.
    GameObject* Box() const { return rater->AppReviewAndroidBoxObj.get(); }
    // Needs an open box, as neither the box nor the child is checked for null.
    void Click(const char* child) { Box()->FindChild(child)->GetComponent<Button>()->Click(); }

    GameObject* tmpl = nullptr;
    AppRater* rater = nullptr;
    std::string savedName, savedId;
};

TEST_F(RateBoxTest, LinksUseTheRunningApplicationsIdentifier) {
    EXPECT_EQ(rater->GetRateLink(), "market://details?id=org.example.tens");
    EXPECT_EQ(rater->GetRateHttpLink(), "https://play.google.com/store/apps/details?id=org.example.tens");
}

// The mark is stored when the box is shown, not when it is answered, so a second call creates
// nothing whatever the player chose.
TEST_F(RateBoxTest, ShownOnceEverTitledWithTheProductAndYesOpensTheStore) {
    rater->ShowRatePopup();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(PrefKeys::GetReviewPopupOpen(), 1);
    EXPECT_EQ(Box()->FindChild("GameName")->GetComponent<Label>()->text, "Enjoying\nTiny Tens?");
    Click("YesBtn");
    EXPECT_EQ(backend.lastOpenedURL(), "market://details?id=org.example.tens");
    // The box goes away with the next frame, not inside the click.
    Step();
    EXPECT_EQ(Box(), nullptr);

    rater->ShowRatePopup();
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(RateBoxTest, DismissedOrLeftBoxNeverComesBack) {
    rater->ShowRatePopup();
    Click("NoBtn");
    Step();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(backend.lastOpenedURL().empty());
    rater->ShowRatePopup();
    EXPECT_EQ(Box(), nullptr);

    // A box left open by quitting: the stored mark alone keeps it away in the next run.
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("ReviewPopupOpen", 1);
    rater->ShowRatePopup();
    EXPECT_EQ(Box(), nullptr);
}

}  // namespace
}  // namespace zumlo::testing
