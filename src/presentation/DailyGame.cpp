/*
 * Holds the static state that says which game is in play and what deals it. Select marks the
 * daily; Begin then starts its random source at draw 0, while Resume starts it at the saved draw
 * count. SaveDeal writes the day and draws to a file of their own, which must stay in step with
 * the saved board for a resumed daily to deal on correctly.
 */
#include "presentation/DailyGame.h"

#include <chrono>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "presentation/GameStats.h"
#include "presentation/SaveManager.h"

namespace zumlo {

namespace {

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string DealPath() { return SaveManager::FilePath(model::kSaveFolder, model::kDailyDealFile); }

}  // namespace

model::Day DailyGame::Today() { return fixedDate_ ? *fixedDate_ : model::DayOfUnixSeconds(NowSeconds()); }

int DailyGame::SecondsToNextDay() {
    const int64_t now = NowSeconds();
    // At 23:59:50 UTC this is 86390 and the result 10; at midnight exactly it is 0 and the result
    // a full day. A clock set before 1970 counts as midnight.
    const int64_t into = now < 0 ? 0 : now % model::kSecondsPerDay;
    return static_cast<int>(model::kSecondsPerDay - into);
}

void DailyGame::SetDate(std::optional<model::Day> date) { fixedDate_ = date; }

void DailyGame::PlayNormal() {
    active_ = false;
    pending_.reset();
    source_.reset();
}

bool DailyGame::Select() {
    // An unfinished daily comes first, even one from an earlier day. Its day is in the side
    // record, so nothing is left pending.
    if (InProgress()) {
        active_ = true;
        pending_.reset();
        return true;
    }
    const model::Day today = Today();
    // Tested before any state changes, so a refusal leaves the current selection as it was.
    if (GameStats::DailyDone(today)) return false;
    active_ = true;
    pending_ = today;
    return true;
}

void DailyGame::Begin(model::Day day) {
    active_ = true;
    day_ = day;
    pending_ = day;  // a restart of this daily deals this day again
    source_.emplace(day, 0);
}

bool DailyGame::Resume() {
    if (!Files::Exists(DealPath())) {
        Log::Warn("the daily game's record of its day is missing; starting today's daily afresh");
        return false;
    }
    const Files::ReadResult raw = Files::ReadCapped(DealPath(), 4096);
    std::string why;
    if (raw.status != Files::ReadResult::Status::Ok) {
        why = "it cannot be read: " + raw.error;
    } else {
        const nlohmann::json doc = Json::ParseObject(raw.text, &why);
        if (!doc.is_discarded()) {
            const auto date = doc.find("Date");
            const auto draws = doc.find("Draws");
            const std::optional<model::Day> day =
                date != doc.end() && date->is_string() ? model::ParseDate(date->get<std::string>()) : std::nullopt;
            if (!day) {
                why = "its \"Date\" is not a date YYYY-MM-DD";
            } else if (draws == doc.end() || !draws->is_number_unsigned()) {
                // A count of 12 passes, while a missing one, -1, 12.5 or a quoted "12" ends here.
                why = "its \"Draws\" is not a whole number";
            } else {
                // State is set only after both fields have passed, so a failed Resume leaves the
                // day and source untouched.
                active_ = true;
                day_ = *day;
                pending_ = *day;
                source_.emplace(*day, draws->get<uint64_t>());
                return true;
            }
        }
    }
    // The board's save goes aside with the record, because its deal cannot be continued without
    // the day and draw count.
    SaveManager::KeepDamagedFile(model::kSaveFolder, model::kDailyDealFile, why);
    SaveManager::KeepDamagedFile(model::kSaveFolder, model::kDailySaveFile, "its record of the day is damaged");
    return false;
}

model::Uniform DailyGame::Source() {
    // A daily that was selected but has no source yet is begun here, on first use.
    if (active_ && !source_) Begin(pending_ ? *pending_ : Today());
    if (active_) return model::UniformOf(*source_);
    return model::EngineRandom();
}

uint64_t DailyGame::draws() { return source_ ? source_->draws() : 0; }

void DailyGame::SaveDeal() {
    // A normal game writes nothing, so it cannot overwrite the record of a daily in progress.
    if (!active_ || !source_) return;
    const nlohmann::json doc = {{"Date", model::FormatDate(source_->day())}, {"Draws", source_->draws()}};
    std::string error;
    if (!Files::WriteAtomic(DealPath(), doc.dump(), &error))
        Log::Warn("cannot save the daily game's record to " + DealPath() + " (" + error + ")");
}

void DailyGame::ForgetDeal() {
    if (Files::Exists(DealPath()) && !Files::Delete(DealPath())) Log::Warn("cannot delete " + DealPath());
}

const char* DailyGame::GameFile() { return active_ ? model::kDailySaveFile : model::kSaveFile; }

bool DailyGame::InProgress() { return Files::Exists(SaveManager::FilePath(model::kSaveFolder, model::kDailySaveFile)); }

std::string DailyGame::ShareText(model::Day day, int score, int lines, int chain) {
    // With 340 points, 1 line and a chain of 2, the text ends "340 points, 1 line, chain x2"; 0
    // lines takes the plural.
    return "Zumlo daily " + model::FormatDate(day) + ": " + std::to_string(score) + " points, " +
           std::to_string(lines) + (lines == 1 ? " line" : " lines") + ", chain x" + std::to_string(chain);
}

int DailyGame::Best() { return GameStats::ReadDaily().best; }

}  // namespace zumlo
