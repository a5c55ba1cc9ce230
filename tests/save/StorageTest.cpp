// The files under the data folder: the save file's folder rules, atomic replacement, the preference file.
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "SaveFixture.h"
#include "platform/storage/PrefKeys.h"
#include "platform/device/Application.h"
#include "platform/storage/PlayerPrefs.h"

namespace zumlo::savetest {
namespace {

// Each test works on paths under dir, which the base fixture provides. Permissions are the one
// thing this class has to put back itself.
class DataFolder : public TempDataFolder {
protected:
    DataFolder() : TempDataFolder("storage") {}
    // The permissions must return before the base TearDown runs. In a test that never made
    // GamePlay the chmod simply fails, and its result is ignored.
    void TearDown() override {
        ::chmod((dir + "/GamePlay").c_str(), 0755);  // a test that made it read-only leaves it removable
        TempDataFolder::TearDown();
    }
    // Returns bare names, subfolders included. The order of a directory_iterator is unspecified,
    // so the names are sorted to let a test compare whole lists. A missing folder makes the
    // iterator throw.
    std::vector<std::string> Entries(const std::string& folder) const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DataFolder, FolderSideEffectsOfEachOperation) {
    const std::string folder = dir + "/GamePlay";
    // A missing file is an empty optional, which a caller can tell apart from a file with empty
    // text.
    EXPECT_FALSE(SaveManager::ReadFile("GamePlay", "Board.txt").has_value());
    EXPECT_FALSE(Files::DirectoryExists(folder)) << "reading never creates the folder";

    // Unlike ReadFile, asking whether the file exists creates the folder, even though the answer
    // is no.
    EXPECT_FALSE(SaveManager::isFileExist("GamePlay", "Board.txt"));
    EXPECT_TRUE(Files::DirectoryExists(folder));

    // The folder left by the previous call would satisfy the next check by itself, so each
    // operation starts without it.
    std::filesystem::remove_all(folder);
    SaveManager::DeleteFile("GamePlay", "Board.txt");  // nothing to delete: no complaint
    EXPECT_TRUE(Files::DirectoryExists(folder));
    EXPECT_TRUE(Log::Lines().empty());

    std::filesystem::remove_all(folder);
    SaveManager::CreateFile("GamePlay", "Board.txt", "{}");
    // The bytes on disk are the scrambled form. The raw text is therefore compared with Scramble's
    // result, while ReadFile below must give the plain text back.
    EXPECT_EQ(ReadText(folder + "/Board.txt"), SaveText::Scramble("{}"));
    EXPECT_TRUE(SaveManager::isFileExist("GamePlay", "Board.txt"));
    EXPECT_EQ(SaveManager::ReadFile("GamePlay", "Board.txt"), "{}");

    SaveManager::DeleteFile("GamePlay", "Board.txt");
    EXPECT_FALSE(SaveManager::isFileExist("GamePlay", "Board.txt"));
}

TEST_F(DataFolder, ReplacingLeavesOnlyTheNewFile) {
    SaveManager::CreateFile("GamePlay", "Board.txt", R"({"Score":1})");
    SaveManager::CreateFile("GamePlay", "Board.txt", R"({"Score":2})");
    EXPECT_EQ(SaveManager::ReadFile("GamePlay", "Board.txt"), R"({"Score":2})");
    // Comparing the whole listing, not just looking for Board.txt, also catches a temporary or
    // backup file left beside it.
    EXPECT_EQ(Entries(dir + "/GamePlay"), (std::vector<std::string>{"Board.txt"}));
}

// A write that cannot finish must leave the previous file exactly as it was, with one line in the log.
TEST_F(DataFolder, AFailedWriteKeepsThePreviousFile) {
    // The test crosses these two writers with two faults, giving four rounds. writeOld and
    // writeNew must store different values, or a write that got through would look like one that
    // failed.
    struct Writer {
        const char* name;
        std::string path;
        std::function<void()> writeOld, writeNew;
        const char* logPart;
    };
    const std::string prefsPath = dir + "/Preferences.json";
    Writer writers[] = {
        {"board save", dir + "/GamePlay/Board.txt",
         [] { SaveManager::CreateFile("GamePlay", "Board.txt", R"({"Score":1,"Grid":[],"ShapeArray":[]})"); },
         [] { SaveManager::CreateFile("GamePlay", "Board.txt", R"({"Score":2,"Grid":[],"ShapeArray":[]})"); },
         "cannot save the game"},
        {"preferences", prefsPath,
         [&] {
             // SetBestScore takes no path and writes to the file opened last, so writeOld opens it
             // and writeNew depends on writeOld having run.
             PlayerPrefs::Open(prefsPath);
             PrefKeys::SetBestScore(10);
         },
         [] { PrefKeys::SetBestScore(1234567); }, "cannot save preferences"},
    };
    struct Fault {
        const char* name;
        bool needsNonRoot;
        // inject starts the fault and returns a guard to hold while it should last. A fault with
        // nothing to hold returns null and is undone by the chmod after the write.
        std::function<std::unique_ptr<FileSizeLimit>(const std::string& folder)> inject;
    } faults[] = {
        {"no room left", false, [](const std::string&) { return std::make_unique<FileSizeLimit>(8); }},
        {"read-only folder", true,
         [](const std::string& folder) {
             ::chmod(folder.c_str(), 0555);
             return std::unique_ptr<FileSizeLimit>();
         }},
    };
    for (auto& w : writers) {
        for (auto& f : faults) {
            SCOPED_TRACE(std::string(w.name) + ", " + f.name);
            if (f.needsNonRoot && ::geteuid() == 0) continue;  // root writes into read-only folders anyway
            // This is GamePlay for the board save, but the data folder itself for the preferences.
            // GamePlay may not exist in the first round; the chmod then fails harmlessly and
            // writeOld makes the folder.
            const std::string folder = std::filesystem::path(w.path).parent_path().string();
            ::chmod(folder.c_str(), 0755);
            w.writeOld();
            const std::string before = ReadText(w.path);
            // ReadText gives "<missing>" for an absent file. Without this stop, a file missing
            // both before and after would compare as unchanged.
            ASSERT_NE(before, "<missing>");
            // writeOld may log too, and the count of exactly one line below must belong to the
            // failed write alone.
            Log::Clear();
            {
                // The guard needs a name: a temporary would be destroyed at the end of this
                // statement, before writeNew runs. The inner braces end it ahead of the checks.
                auto fault = f.inject(folder);
                w.writeNew();
            }
            ::chmod(folder.c_str(), 0755);
            EXPECT_EQ(ReadText(w.path), before);
            EXPECT_EQ(LogLinesWith(w.logPart), 1);
            // The data folder can also hold GamePlay from the board rounds, so the names are
            // searched for ".tmp" instead of being compared with a fixed list.
            for (auto& name : Entries(folder)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }
}

// Values set together reach the file in one write when the outermost batch ends, and not before.
TEST_F(DataFolder, ABatchOfPreferencesIsWrittenOnceWhenItEnds) {
    const std::string path = dir + "/Preferences.json";
    PlayerPrefs::Open(path);
    PlayerPrefs::SetInt("A", 1);
    // Outside a batch SetInt writes at once, so this text already holds A as 1 and is what the
    // file must still say inside the batch.
    const std::string before = ReadText(path);
    {
        PlayerPrefs::Batch outer;
        PlayerPrefs::SetInt("A", 2);
        {
            PlayerPrefs::Batch inner;
            PlayerPrefs::SetInt("B", 3);
        }
        // The inner batch has ended by now with B set. If its end wrote the file, the text would
        // differ from before.
        EXPECT_EQ(ReadText(path), before) << "held until the outermost batch ends";
        EXPECT_EQ(PlayerPrefs::GetInt("A"), 2) << "reads see the new values at once";
    }
    // Opening again loads from the file, so the values below prove the write and not just what was
    // held in memory.
    PlayerPrefs::Open(path);
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("B"), 3);
}

TEST_F(DataFolder, APreferenceFileThatIsNotAJsonObjectGivesEveryKeyItsDefault) {
    const std::string path = dir + "/Preferences.json";
    // The inputs are plain text, a wrong kind of JSON, a cut-off object, an empty file and a bare
    // string. The cut-off one holds Volume 0, yet Volume must read 1: nothing is salvaged from a
    // damaged file.
    const std::vector<std::string> damaged = {"not json", "[1,2]", R"({"Volume":0,)", "", "\"Volume\""};
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        // The copy from the previous round is removed, so the one compared below was made by this
        // Open.
        std::filesystem::remove(path + ".damaged");
        WriteText(path, text);
        Log::Clear();
        PlayerPrefs::Open(path);
        EXPECT_EQ(PrefKeys::GetVolume(), 1);
        EXPECT_EQ(PrefKeys::GetBestScore(), 0);
        // The 1 read above is a default supplied on reading; no value is stored under the key.
        EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::Volume.name));
        // The damaged text is kept unchanged beside the original, so the later write does not
        // destroy it.
        EXPECT_EQ(ReadText(path + ".damaged"), text);
        EXPECT_EQ(LogLinesWith("preferences file"), 1);
        // The next write starts a sound file again.
        PrefKeys::Set(PrefKeys::Haptic, 0);
        PlayerPrefs::Open(path);
        EXPECT_EQ(PrefKeys::GetHaptic(), 0);
    }
}

// One value that cannot be read costs only its own key: the best score, the lesson's flag, the consent answer
// and the sound settings beside it are kept, and the value itself stays in the file until its key is set.
TEST_F(DataFolder, OneUnreadableValueFallsBackAlone) {
    const std::string path = dir + "/Preferences.json";
    // Only whole numbers that fit an int are accepted, with no rounding, clamping or conversion:
    // 0.5 does not become 0, nor true 1. 99999999999 exceeds the maximum 2147483647, -2147483649
    // is one below the minimum, and 18446744073709551615 is the largest unsigned 64-bit value.
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"BestScore", "1.5"},         {"BestScore", "1e23"},      {"Volume", "\"x\""},
        {"BestScore", "99999999999"}, {"BestScore", "-2147483649"}, {"BestScore", "18446744073709551615"},
        {"Volume", "0.5"},            {"Haptic", "null"},          {"Haptic", "true"},
        {"CurrentTheme", "[3]"},      {"CurrentTheme", "{\"a\":1}"},
    };
    const std::map<std::string, int> kept = {{"BestScore", 5000}, {"Volume", 0},        {"Haptic", 0},
                                             {"Tutorial", 1},     {"GDPR_Consent", 2}, {"CurrentTheme", 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        std::filesystem::remove(path + ".damaged");
        std::string text = "{";
        // The object is joined by hand so that the odd value goes in exactly as spelled. For
        // BestScore 1.5 it begins {"BestScore":1.5,"CurrentTheme":14, in the map's key order.
        // Comparing a std::string with c.key compares contents, not pointers.
        for (const auto& [k, v] : kept)
            text += (text.size() > 1 ? "," : "") + ("\"" + k + "\":") + (k == c.key ? c.value : std::to_string(v));
        text += "}";
        WriteText(path, text);
        Log::Clear();
        PlayerPrefs::Open(path);
        EXPECT_FALSE(PlayerPrefs::HasKey(c.key));
        for (const auto& [k, v] : kept)
            if (k != c.key) {
                // -7 is none of the kept values, so a neighbour lost with the bad value cannot
                // pass by its default.
                EXPECT_EQ(PlayerPrefs::GetInt(k, -7), v) << k;
            }
        // The single log line has to name the key in quotes; the next check allows no other line.
        EXPECT_EQ(LogLinesWith("\"" + std::string(c.key) + "\""), 1);
        EXPECT_EQ(Log::Lines().size(), 1u);
        // One bad value is not a damaged file, so no copy is set aside.
        EXPECT_FALSE(Files::Exists(path + ".damaged"));

        // Another key's write keeps the unreadable value as it was; setting its own key replaces it.
        PlayerPrefs::SetInt("ReviewPopupOpen", 1);
        auto doc = nlohmann::json::parse(ReadText(path));
        // Both sides are compared as parsed JSON, so a number such as 1e23 may be spelled
        // differently after the rewrite as long as its value is the same.
        EXPECT_EQ(doc[c.key], nlohmann::json::parse(c.value));
        PlayerPrefs::SetInt(c.key, 3);
        PlayerPrefs::Open(path);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -7), 3);
    }
}

TEST_F(DataFolder, PreferencesSurviveAReopen) {
    const std::string path = dir + "/Preferences.json";
    PlayerPrefs::Open(path);
    PrefKeys::SetBestScore(321);
    PrefKeys::Set(PrefKeys::Volume, 0);
    PlayerPrefs::Open(path);
    EXPECT_EQ(PrefKeys::GetBestScore(), 321);
    EXPECT_EQ(PrefKeys::GetVolume(), 0);
    // The first Open comes before this test has written the file, and that must be as quiet as the
    // reopen.
    EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
}  // namespace zumlo::savetest

namespace zumlo::savetest {
namespace {

TEST(PreferenceRules, TogglesAndTheBestScore) {
    PlayerPrefs::OpenInMemory();
    // Unset goes to 0 because the default is on. Anything stored other than 1 goes to 1: 5 and -1
    // count as off here, where a plain "not" would turn them into 0.
    struct Toggle {
        std::optional<int> stored;
        int written;
    } toggles[] = {{std::nullopt, 0}, {1, 0}, {0, 1}, {5, 1}, {-1, 1}};
    for (const PrefKeys::Key* key : {&PrefKeys::Volume, &PrefKeys::Haptic}) {
        for (const auto& t : toggles) {
            SCOPED_TRACE(std::string(key->name) + " from " + (t.stored ? std::to_string(*t.stored) : "unset"));
            // Opening in memory again drops the previous round's value, which the unset case
            // depends on.
            PlayerPrefs::OpenInMemory();
            if (t.stored) PrefKeys::Set(*key, *t.stored);
            // The returned value and the stored one are checked separately, since a caller may use
            // either.
            EXPECT_EQ(PrefKeys::Toggle(*key), t.written);
            EXPECT_EQ(PrefKeys::Get(*key), t.written);
        }
    }

    // Only a strictly higher score counts as beaten: 50 against 50 reports false, 51 reports true.
    // What is stored afterwards is the larger of the two.
    struct Best {
        int stored, final;
        bool beaten;
        int after;
    } bests[] = {{0, 0, false, 0}, {0, 1, true, 1}, {50, 50, false, 50}, {50, 49, false, 50}, {50, 51, true, 51}};
    for (const auto& b : bests) {
        SCOPED_TRACE(std::to_string(b.stored) + " vs " + std::to_string(b.final));
        PlayerPrefs::OpenInMemory();
        PrefKeys::SetBestScore(b.stored);
        EXPECT_EQ(PrefKeys::StoreBestScoreIfHigher(b.final), b.beaten);
        EXPECT_EQ(PrefKeys::GetBestScore(), b.after);
    }

    // A first run reads every default.
    PlayerPrefs::OpenInMemory();
    EXPECT_TRUE(PrefKeys::SoundOn());
    EXPECT_TRUE(PrefKeys::HapticOn());
    EXPECT_EQ(PrefKeys::GetCurrentTheme(), 0);
    EXPECT_EQ(PrefKeys::GetBestScore(), 0);
    EXPECT_EQ(PrefKeys::GetTutorial(), 0);
    EXPECT_EQ(PrefKeys::GetGDPRConsent(), PrefKeys::ConsentUnanswered);
    EXPECT_EQ(PrefKeys::GetReviewPopupOpen(), 0);
}

}  // namespace
}  // namespace zumlo::savetest
