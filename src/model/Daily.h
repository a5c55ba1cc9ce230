#pragma once
// The daily game's rules as values: calendar days, the day's own random source (the same sequence for every
// player, resumable from the number of draws made) and the streak of consecutive finished days.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/Deal.h"

namespace zumlo::model {

// A calendar day, counted from 1970-01-01 (day 0), in UTC.
using Day = int;

// The first and last day a date may name: 1970-01-01 and 9999-12-31.
inline constexpr Day kFirstDay = 0;
inline constexpr Day kLastDay = 2932896;
inline constexpr int kSecondsPerDay = 86400;
// The daily's game in progress lives beside the normal one, with the day and the dealer's draws beside it.
inline constexpr const char* kDailySaveFile = "Daily.txt";
inline constexpr const char* kDailyDealFile = "DailyDeal.txt";

// Exactly "YYYY-MM-DD" in decimal digits naming a real day from kFirstDay to kLastDay; nothing otherwise.
std::optional<Day> ParseDate(std::string_view text);
std::string FormatDate(Day day);
// The UTC day holding this many seconds after 1970-01-01 00:00 UTC (negative seconds clamp to day 0).
Day DayOfUnixSeconds(int64_t seconds);
// The day of the month, 1..31.
int DayOfMonth(Day day);

// The day's deal: draw n of day d is a pure function of (d, n), so a game resumed after n draws deals on
// exactly as the one that was saved.
class DailySource {
public:
    explicit DailySource(Day day, uint64_t draws = 0) : day_(day), draws_(draws) {}
    // Uniform in [0, 1], both ends included, as the dealer expects.
    float Next();
    Day day() const { return day_; }
    uint64_t draws() const { return draws_; }

private:
    Day day_;
    uint64_t draws_;
};

// The dealer's view of a source it does not own: the source must outlive the function.
Uniform UniformOf(DailySource& source);

struct Streak {
    std::optional<Day> lastFinished;  // the latest day with a finished daily
    int current = 0;                  // consecutive days ending at lastFinished
    int longest = 0;
};
// The streak after the first finished daily of `day`. Only a day after the last finished one moves it: the next
// day adds one, a later one starts again at 1; an earlier day (a clock set back) leaves it as it was.
Streak AfterFinish(Streak streak, Day day);
// The streak as it stands on `today`: kept while the last finished day is today or yesterday, 0 once a day has
// been missed.
int StreakOn(const Streak& streak, Day today);

}  // namespace zumlo::model
