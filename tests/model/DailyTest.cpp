// The daily game's rules: dates read strictly, a day's deal that every player gets and a resume continues, and
// the streak of consecutive finished days.
#include <gtest/gtest.h>

#include <vector>

#include "model/Daily.h"
#include "model/Deal.h"

namespace zumlo::model {
namespace {

// Follows a daily game from its date to its deal to the streak it adds to, with the day number,
// counted from 1970-01-01 in UTC, as the common key. ParseDate turns text into that number,
// DailySource draws the day's deals from it, and AfterFinish and StreakOn compare it with earlier
// days. The tests pass days in as plain numbers and do not ask for the current date, so results do
// not depend on when they run.
TEST(DailyDates, AreReadOnlyAsWrittenAndNameRealDays) {
    struct Case {
        const char* text;
        // Empty means the text is refused. 2027-02-29 fails because 2027 is no leap year,
        // 1969-12-31 because days start at 1970, and 1900-02-29 on both counts. The spaces, the
        // plus sign and the one-digit month are forms that a lenient number parser would let
        // through.
        std::optional<Day> day;
    } cases[] = {{"1970-01-01", 0},
                 {"1970-01-02", 1},
                 {"2027-01-03", 20821},
                 {"2028-02-29", 21243},
                 {"9999-12-31", kLastDay},
                 {"2027-02-29", std::nullopt},
                 {"1900-02-29", std::nullopt},
                 {"2027-13-01", std::nullopt},
                 {"2027-00-10", std::nullopt},
                 {"2027-04-31", std::nullopt},
                 {"2027-1-03", std::nullopt},
                 {" 2027-01-03", std::nullopt},
                 {"2027-01-03 ", std::nullopt},
                 {"+027-01-03", std::nullopt},
                 {"2027/01/03", std::nullopt},
                 {"1969-12-31", std::nullopt},
                 {"", std::nullopt},
                 {"2027-01-0x", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDate(c.text), c.day);
        // Only one spelling of a day is accepted, so formatting the number must give back the very
        // same text.
        if (c.day) EXPECT_EQ(FormatDate(*c.day), c.text);
    }
    // 20821 days of 86400 seconds make 1798934400, so the two calls stand on either side of
    // midnight.
    EXPECT_EQ(DayOfUnixSeconds(1798934399), 20820) << "the last second of 2027-01-02 UTC";
    EXPECT_EQ(DayOfUnixSeconds(1798934400), 20821);
    EXPECT_EQ(DayOfMonth(20821), 3);
}

// Takes the source by reference, so a second call goes on from the draws of the first. The score
// starts again at 0 in each call and rises by 40 a deal.
std::vector<TrayShape> Deals(DailySource& source, int count) {
    const std::vector<float> weights(10, 0.1f);
    std::vector<TrayShape> all;
    for (int i = 0; i < count; ++i)
        for (TrayShape& s : Deal(40 * i, weights, UniformOf(source))) all.push_back(std::move(s));
    return all;
}

// Every player of a day gets the same deals; another day gets others; and a game resumed with the draws made
// so far deals on exactly as the one that went on without a break.
TEST(DailySource, DealsTheDaysGameAndResumesFromItsDraws) {
    DailySource a(20821), b(20821), other(20822);
    const auto first = Deals(a, 8);
    EXPECT_EQ(first, Deals(b, 8));
    EXPECT_NE(first, Deals(other, 8));

    DailySource whole(20821);
    Deals(whole, 3);
    // The position is carried as a number of draws, not of deals, because a deal that has to
    // redraw a shape uses more of them.
    DailySource resumed(20821, whole.draws());
    EXPECT_EQ(Deals(resumed, 5), Deals(whole, 5));

    DailySource range(5);
    for (int i = 0; i < 10000; ++i) {
        // Both ends are allowed, so whatever consumes these numbers must cope with exactly 1.
        const float u = range.Next();
        ASSERT_TRUE(u >= 0.0f && u <= 1.0f) << u;
    }
}

TEST(DailyStreak, CountsConsecutiveFinishedDays) {
    struct Case {
        const char* name;
        std::vector<Day> finished;
        Day today;
        // The first two are stored values, while shown depends on the day of looking. After
        // finishing 100 and 101, the stored streak on day 103 is still 2, but 102 was missed and 0
        // is shown. On day 102 it would still show, since that day can yet be finished.
        int current, longest, shown;
    } cases[] = {
        {"none yet", {}, 100, 0, 0, 0},
        {"one day, seen that day", {100}, 100, 1, 1, 1},
        {"one day, seen the next day", {100}, 101, 1, 1, 1},
        {"three days running", {100, 101, 102}, 102, 3, 3, 3},
        {"a missed day starts again at 1", {100, 101, 103}, 103, 1, 2, 1},
        {"a missed day shows no streak before the next finish", {100, 101}, 103, 2, 2, 0},
        {"a clock set back moves nothing", {100, 101, 99}, 101, 2, 2, 2},
        {"the same day twice counts once", {100, 100}, 100, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Streak s;
        // Days are applied in list order from an empty streak, so the late 99 arrives after 101
        // and must leave the result alone.
        for (Day d : c.finished) s = AfterFinish(s, d);
        EXPECT_EQ(s.current, c.current);
        EXPECT_EQ(s.longest, c.longest);
        EXPECT_EQ(StreakOn(s, c.today), c.shown);
    }
}

}  // namespace
}  // namespace zumlo::model
