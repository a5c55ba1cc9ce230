/*
 * Keeps achievements and scores as JSON arrays on disk, with no copy in memory between calls. Each
 * report reads the whole array, changes it and writes the whole file back, then calls its callback
 * before returning. Nothing guards the stretch between read and write, so two overlapping reports
 * could lose one of the changes. Achievements are updated in place by id, while scores are only
 * appended.
 */
#include "platform/services/Social.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/storage/Files.h"

namespace zumlo::Social {

namespace {

std::string Folder() { return Application::persistentDataPath + "/social"; }

std::string NowUtc() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // gmtime_r fills our own tm instead of a buffer shared by the process. The text takes 20
    // characters and a closing zero, which fits in buf.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The array stored in `file`; a missing file is an empty array, a damaged one too (with one log line).
nlohmann::json ReadArray(const std::string& file) {
    const Files::ReadResult read = Files::ReadCapped(file, Files::kMaxDataFileBytes);
    using Status = Files::ReadResult::Status;
    if (read.status == Status::Missing || read.status == Status::Unreadable) return nlohmann::json::array();
    std::string why = read.error;
    nlohmann::json j;
    if (read.status == Status::Ok) j = Json::Parse(read.text, &why);
    if (read.status != Status::Ok || j.is_discarded() || !j.is_array()) {
        // Moved aside, so that the next report starts afresh without losing what was there.
        const std::string aside = Files::KeepAside(file, "damaged");
        // Text can parse well and still be an object or a number; the parser then has no error to
        // give, so the reason is filled in here.
        if (why.empty()) why = "not a JSON array";
        Log::Warn("social: " + file + " is damaged (" + why + "); read as empty" +
                  (aside.empty() ? "" : ", kept as " + aside));
        return nlohmann::json::array();
    }
    return j;
}

bool WriteArray(const std::string& file, const nlohmann::json& j) {
    // The folder is made on the first write; reading does without it, since a missing file is an
    // empty array.
    if (!Files::DirectoryExists(Folder()) && !Files::CreateDirectory(Folder())) {
        Log::Warn("social: cannot create " + Folder());
        return false;
    }
    std::string error;
    if (!Files::WriteAtomic(file, j.dump(2), &error)) {
        Log::Warn("social: cannot write " + file + ": " + error);
        return false;
    }
    return true;
}

}  // namespace

std::string AchievementsFile() { return Folder() + "/achievements.json"; }
std::string ScoresFile() { return Folder() + "/scores.json"; }

void LoadAchievements(const std::function<void(const std::vector<Achievement>&)>& callback) {
    std::vector<Achievement> out;
    for (auto& e : ReadArray(AchievementsFile())) {
        // Entries without a text id are passed over, as no report could be matched to them.
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) continue;
        Achievement a;
        a.id = e["id"].get<std::string>();
        // Kinds are checked first because get throws on a mismatch. A percentage stored as "50" in
        // quotes is ignored and the field stays 0.
        if (auto it = e.find("percentCompleted"); it != e.end() && it->is_number())
            a.percentCompleted = it->get<double>();
        if (auto it = e.find("completed"); it != e.end() && it->is_boolean()) a.completed = it->get<bool>();
        if (auto it = e.find("lastReportedDate"); it != e.end() && it->is_string())
            a.lastReportedDate = it->get<std::string>();
        out.push_back(std::move(a));
    }
    if (callback) callback(out);
}

// Updates the entry with this id or adds one. With 60 stored, a report of 40 keeps 60 and leaves
// completed false, but still renews the date and writes the file; a report of 100 sets completed.
void ReportProgress(const std::string& id, double percent, const std::function<void(bool)>& callback) {
    nlohmann::json all = ReadArray(AchievementsFile());
    nlohmann::json* entry = nullptr;
    // The loop does not stop at a match, so among entries with the same id the last one is
    // updated.
    for (auto& e : all)
        if (e.is_object() && e.value("id", "") == id) entry = &e;
    if (!entry) {
        all.push_back({{"id", id}, {"percentCompleted", 0.0}, {"completed", false}});
        // Taken after the push, which may move the array's elements and would invalidate an
        // earlier pointer.
        entry = &all.back();
    }
    // Progress never goes back, as on the real service.
    const double best = std::max(percent, entry->value("percentCompleted", 0.0));
    (*entry)["percentCompleted"] = best;
    (*entry)["completed"] = best >= 100.0;
    (*entry)["lastReportedDate"] = NowUtc();
    const bool ok = WriteArray(AchievementsFile(), all);
    // The default callback is an empty function, and calling that would throw.
    if (callback) callback(ok);
}

void ReportScore(long long score, const std::string& board, const std::function<void(bool)>& callback) {
    nlohmann::json all = ReadArray(ScoresFile());
    // No search for an equal or better score: every report adds an entry, in the order they
    // arrive.
    all.push_back({{"board", board}, {"score", score}, {"date", NowUtc()}});
    const bool ok = WriteArray(ScoresFile(), all);
    if (callback) callback(ok);
}

}  // namespace zumlo::Social
