// Frame pacing, the game clock of the window, and which links the window hands to the desktop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/sdl/FramePacing.h"
#include "platform/sdl/LinkPolicy.h"

namespace zumlo {
namespace {

using sdl::DecidePace;
constexpr double kWake = 0.25;
constexpr double kNone = std::numeric_limits<double>::infinity();
using sdl::kMaxFrameDelta;

TEST(FramePacing, SleepsTheRestOfTheFrameAndWaitsForInputOnlyWhenIdle) {
    struct Case {
        const char* what;
        double since;
        int rate;
        bool idle;
        double wakeAfter;
        double sleep, wait;
    } cases[] = {
        {"busy frame, early", 0.004, 60, false, kWake, 1.0 / 60 - 0.004, 0},
        {"busy frame, late", 0.030, 60, false, kWake, 0, 0},
        {"30 per second", 0.010, 30, false, kWake, 1.0 / 30 - 0.010, 0},
        {"no rate set means 60", 0.0, 0, false, kWake, 1.0 / 60, 0},
        {"negative rate means 60", 0.0, -1, false, kWake, 1.0 / 60, 0},
        {"idle: pace, then wait for input until a call is due", 0.002, 60, true, kWake, 1.0 / 60 - 0.002,
         kWake - 1.0 / 60},
        {"idle after a long frame", 0.2, 60, true, kWake, 0, kWake - 0.2},
        {"idle after a frame longer than the wait", 0.4, 60, true, kWake, 0, 0},
        {"idle with a call already due", 0.002, 60, true, 0, 1.0 / 60 - 0.002, 0},
        {"idle with nothing due: until input comes", 0.002, 60, true, kNone, 1.0 / 60 - 0.002, kNone},
        {"busy with nothing due still paces", 0.002, 60, false, kNone, 1.0 / 60 - 0.002, 0},
        {"clock went backwards", -1.0, 60, false, kWake, 1.0 / 60, 0},
    };
    for (const Case& c : cases) {
        const sdl::PaceDecision d = DecidePace(c.since, c.rate, c.idle, c.wakeAfter);
        EXPECT_NEAR(d.sleepSeconds, c.sleep, 1e-9) << c.what;
        if (std::isinf(c.wait)) {
            EXPECT_TRUE(std::isinf(d.waitForEventSeconds)) << c.what;
            continue;
        }
        EXPECT_NEAR(d.waitForEventSeconds, c.wait, 1e-9) << c.what;
        // However the wait is split, an idle window wakes up in time for the call that is due.
        EXPECT_LE(std::max(c.since, 0.0) + d.sleepSeconds + d.waitForEventSeconds,
                  std::max({c.wakeAfter, c.since, c.rate > 0 ? 1.0 / c.rate : 1.0 / 60}) + 1e-9)
            << c.what;
    }
}

// The pace can run up to a period ahead of the frame's own reading of the time: an idle window waking by the
// pace would wake early for a call, find it not yet due, and need a second frame for it.
TEST(FramePacing, AnIdleWaitCountsFromWhenTheFrameReadTheTime) {
    const double period = 1.0 / 60;
    // Due by the pace 12 ms ago, the time read 2 ms ago: the call is due 0.25 s after the reading.
    const sdl::PaceDecision d = DecidePace(0.012, 0.002, 60, true, kWake);
    EXPECT_NEAR(d.sleepSeconds, period - 0.012, 1e-9);
    EXPECT_NEAR(0.002 + d.sleepSeconds + d.waitForEventSeconds, kWake, 1e-9) << "wakes when the call is due";
    // A busy frame paces as ever, whenever it read the time.
    const sdl::PaceDecision busy = DecidePace(0.012, 0.002, 60, false, kWake);
    EXPECT_NEAR(busy.sleepSeconds, period - 0.012, 1e-9);
    EXPECT_EQ(busy.waitForEventSeconds, 0);
}

TEST(FrameClock, CutsStallsButKeepsTimeSpentAsleepWhileIdle) {
    sdl::FrameClock clock(10.0);
    EXPECT_NEAR(clock.Advance(10.016), 0.016, 1e-9);
    // A stall (the window was dragged) is cut down.
    EXPECT_NEAR(clock.Advance(12.0), kMaxFrameDelta, 1e-9);
    // Sleeping on purpose while idle is real game time: delayed calls must fall due on time.
    clock.NoteIdleSleep(0.24);
    EXPECT_NEAR(clock.Advance(12.25), 0.25, 1e-9);
    // The allowance is spent: the next stall is cut again.
    EXPECT_NEAR(clock.Advance(13.0), kMaxFrameDelta, 1e-9);
    // A clock that steps back gives no negative frame.
    EXPECT_EQ(clock.Advance(12.0), 0.0);
    clock.Reset(20.0);
    EXPECT_NEAR(clock.Advance(20.01), 0.01, 1e-9);
}

TEST(LinkPolicy, OpensWebAddressesOnly) {
    struct Case {
        const char* url;
        bool open;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.zumlo.game", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Privacy", true},
        {"https://example.com:8443/a#b", true},
        {"https://user@example.com/", true},
        {"market://details?id=com.zumlo.game", false},
        {"itms-apps://itunes.apple.com/developer/id1", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"https://user@/", false},
        {"https://:80/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\x7f", false},
        {" https://example.com", false},
        {"httpsx://example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl::IsOpenableURL(c.url), c.open) << c.url;
    EXPECT_FALSE(sdl::IsOpenableURL("https://example.com/" + std::string(3000, 'a')));
}

TEST(LinkPolicy, StoreAppLinksBecomeTheStoresWebPage) {
    struct Case {
        const char* asked;
        const char* opened;
    } cases[] = {
        {"market://details?id=com.zumlo.game", "https://play.google.com/store/apps/details?id=com.zumlo.game"},
        {"MARKET://details?id=x&hl=en", "https://play.google.com/store/apps/details?id=x&hl=en"},
        {"market://details", "market://details"},                // no app named: nothing to show
        {"market://search?q=zumlo", "market://search?q=zumlo"},  // only the app page is translated
        {"market://detailsX?id=1", "market://detailsX?id=1"},
        {"https://example.com/?u=market://details?id=1", "https://example.com/?u=market://details?id=1"},
        {"itms-apps://itunes.apple.com/app/id1", "itms-apps://itunes.apple.com/app/id1"},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl::DesktopLink(c.asked), c.opened) << c.asked;
    // The translated link still passes the web-address check, and a bad query is still refused.
    EXPECT_TRUE(sdl::IsOpenableURL(sdl::DesktopLink("market://details?id=com.zumlo.game")));
    EXPECT_FALSE(sdl::IsOpenableURL(sdl::DesktopLink("market://details?id=a b")));
    EXPECT_FALSE(sdl::IsOpenableURL(sdl::DesktopLink("market://search?q=zumlo")));
}

TEST(LinkPolicy, LoggedLinksStayOnOneShortLine) {
    EXPECT_EQ(sdl::LoggableURL("file:///x\n\ty"), "file:///x??y");
    const std::string logged = sdl::LoggableURL(std::string(500, 'a'));
    EXPECT_EQ(logged, std::string(200, 'a') + "...");
}

}  // namespace
}  // namespace zumlo
