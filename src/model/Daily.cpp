/*
 * Converts between dates and day numbers, produces a day's random draws and advances the streak.
 * ParseDate checks a date fully before converting it, while FormatDate clamps the day instead of
 * failing. DailySource holds just a day and a draw counter, so those two values are enough to
 * resume its sequence. AfterFinish returns an updated streak; StreakOn only reads one.
 */
#include "model/Daily.h"

#include <algorithm>

namespace zumlo::model {

namespace {

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian), after H. Hinnant's algorithms.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, which puts the leap day last; January and February count to the
    // year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0 and 1 January gives 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days; the last term moves day 0 from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int64_t y;
    unsigned m, d;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    // The offset makes the division round down for negative days too.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// Has no overflow guard, so callers must pass short text; on failure `out` may hold a partial
// number.
bool Digits(std::string_view s, int& out) {
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return !s.empty();
}

uint64_t Mix(uint64_t z) {
    // SplitMix64's finaliser: every bit of the input reaches every bit of the output.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

std::optional<Day> ParseDate(std::string_view text) {
    // Checked first, so the fixed positions read below exist.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!Digits(text.substr(0, 4), y) || !Digits(text.substr(5, 2), m) || !Digits(text.substr(8, 2), d))
        return std::nullopt;
    if (m < 1 || m > 12 || d < 1 || y < 1970) return std::nullopt;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // 2024-02-29 passes, while 2023-02-29 and 2100-02-29 do not.
    if (d > lengths[m - 1] + (m == 2 && leap ? 1 : 0)) return std::nullopt;
    return static_cast<Day>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)));
}

std::string FormatDate(Day day) {
    // The clamp keeps the year at four digits, which the fixed ten-character layout relies on.
    const Civil c = CivilFromDays(std::clamp(day, kFirstDay, kLastDay));
    char text[16];
    const auto two = [](unsigned v, char* at) {
        at[0] = static_cast<char>('0' + v / 10);
        at[1] = static_cast<char>('0' + v % 10);
    };
    const int64_t y = c.y;
    text[0] = static_cast<char>('0' + y / 1000);
    text[1] = static_cast<char>('0' + y / 100 % 10);
    text[2] = static_cast<char>('0' + y / 10 % 10);
    text[3] = static_cast<char>('0' + y % 10);
    text[4] = '-';
    two(c.m, text + 5);
    text[7] = '-';
    two(c.d, text + 8);
    return std::string(text, 10);
}

Day DayOfUnixSeconds(int64_t seconds) {
    if (seconds < 0) return kFirstDay;
    // The minimum is taken in 64 bits, before narrowing to Day could lose anything.
    return static_cast<Day>(std::min<int64_t>(seconds / kSecondsPerDay, kLastDay));
}

int DayOfMonth(Day day) { return static_cast<int>(CivilFromDays(day).d); }

// The day is mixed before the counter is added; otherwise draw 1 of one day would equal draw 0 of
// the next.
float DailySource::Next() {
    // Counter-based: the day picks the stream, the draw number the place in it.
    const uint64_t bits = Mix(Mix(static_cast<uint64_t>(day_) + 0x9e3779b97f4a7c15ULL) + draws_++);
    // The top 24 bits fit a float exactly, and dividing by their largest value makes 1 reachable.
    return static_cast<float>(bits >> 40) / static_cast<float>((1u << 24) - 1);
}

Uniform UniformOf(DailySource& source) {
    return [&source] { return source.Next(); };
}

Streak AfterFinish(Streak streak, Day day) {
    if (streak.lastFinished && day <= *streak.lastFinished) return streak;
    // With day 100 last and a streak of 3, finishing day 101 gives 4 and day 103 gives 1.
    streak.current = streak.lastFinished && day == *streak.lastFinished + 1 ? streak.current + 1 : 1;
    streak.lastFinished = day;
    streak.longest = std::max(streak.longest, streak.current);
    return streak;
}

int StreakOn(const Streak& streak, Day today) {
    // With day 100 last, the streak still shows on day 101 and reads 0 from day 102, though the
    // stored value stays.
    if (!streak.lastFinished || today > *streak.lastFinished + 1) return 0;
    return streak.current;
}

}  // namespace zumlo::model
