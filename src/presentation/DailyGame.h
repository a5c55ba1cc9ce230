#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "model/Daily.h"
#include "model/Deal.h"

namespace zumlo {

// Today's game, the same for every player of a UTC day: which game is in play (the daily or the normal one),
// the day it belongs to, and its dealer's random source with the draws made so far. The daily is kept in its
// own save file beside the normal one, with a small record of its day and draws, so a resumed daily deals on
// exactly as it would have.
class DailyGame {
public:
    // Today's date: the clock's UTC day, or the date a test, `--date` or the script's `date` has set.
    static model::Day Today();
    // Seconds from the clock's time of day to the next UTC midnight, 1..86400.
    static int SecondsToNextDay();
    // Fixes the date (nothing: back to the clock).
    static void SetDate(std::optional<model::Day> date);

    // The game in play, or the one last played until another starts, is a daily.
    static bool active() { return active_; }
    // The day of that daily.
    static model::Day day() { return day_; }
    // The next game started is a normal one.
    static void PlayNormal();
    // The next game started is the daily: the one in progress, or today's when today's is not finished yet.
    // False (and the normal game stays selected) when there is nothing to play.
    static bool Select();
    // The day a fresh daily is dealt for: the one Select chose, or the day of the daily being restarted.
    static model::Day PendingDay() { return pending_ ? *pending_ : Today(); }
    // A daily of `day` from its first deal.
    static void Begin(model::Day day);
    // The daily in progress resumes: its day and draws come back from the side record. False when the record is
    // missing or damaged (logged, and moved aside when damaged).
    static bool Resume();

    // The source the dealer draws from: the daily's while a daily is in play, else the engine's.
    static model::Uniform Source();
    static uint64_t draws();

    // The side record, written with every save of the daily's board; removed when the daily ends.
    static void SaveDeal();
    static void ForgetDeal();
    // The daily's save file and side record, and the one of the game in play.
    static std::string SaveFileName() { return model::kDailySaveFile; }
    static const char* GameFile();
    static bool InProgress();

    // The spoiler-free words a finished daily is shared with.
    static std::string ShareText(model::Day day, int score, int lines, int chain);
    // The daily's own best score.
    static int Best();

private:
    static inline bool active_ = false;
    static inline model::Day day_ = 0;
    static inline std::optional<model::Day> pending_;  // the day Select chose for a fresh daily
    static inline std::optional<model::DailySource> source_;
    static inline std::optional<model::Day> fixedDate_;
};

}  // namespace zumlo
