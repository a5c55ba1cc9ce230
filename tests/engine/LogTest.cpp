// The log file (kept texts, the previous run's file, the cap, links) and what reaches the console.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/LogSetup.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace zumlo {
namespace {

// Runs the log against real files and compares what reaches the disk, the lines kept in memory and
// the console. A typical test holds or opens the file, writes lines, closes the file and reads it
// back with Read, using Texts where the time and level do not matter. The log is static state
// shared by the tests, so the fixture's TearDown closes the file, turns the console off and clears
// the lines, and the console test, which has no fixture, resets what it touched itself.
std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every line that starts an entry begins "YYYY-MM-DDTHH:MM:SS.mmmZ LEVEL ".
const std::regex kPrefix(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (INFO|WARN|ERROR) )");

// The file's text with the prefixes taken off.
std::string Texts(const std::string& file) {
    std::istringstream lines(file);
    std::string texts;
    // A line without a prefix, such as the second line of a two-line entry, passes through
    // unchanged. The pattern takes exactly one space after the level, so spaces that belong to the
    // text survive.
    for (std::string line; std::getline(lines, line);) texts += std::regex_replace(line, kPrefix, "") + "\n";
    return texts;
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test programs running at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() / ("zumlo-log-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover folder could hold an old zumlo.log, which opening would then treat as the
        // previous run's file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "zumlo.log").string();
    }
    void TearDown() override {
        Log::CloseFile();
        Log::SetConsole(Log::Console::Off);
        Log::Clear();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string path;
};

TEST_F(LogFile, KeepsEveryTextAsWrittenWithTheHeldStartUpLinesFirstAndThePreviousRunAsDotOne) {
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // OpenFile moves it aside.
    std::ofstream(path) << "last run\n";
    Log::HoldForFile();
    Log::Write(
        "Handle Rewarded Ad Closed event received       ++++++++++++++++++++++++++++++++++++++     ============ ");
    // A text of nothing but spaces is still an entry: the file must show all three of them.
    Log::Warn("   ");
    std::string error;
    ASSERT_TRUE(Log::OpenFile(path, Log::kFileCap, &error)) << error;
    Log::Write("json:\nReceived: {\"countryCode\":\"DE\"}");
    Log::Error("after");
    Log::CloseFile();
    EXPECT_EQ(
        Texts(Read(path)),
        "Handle Rewarded Ad Closed event received       ++++++++++++++++++++++++++++++++++++++     ============ \n"
        "   \n"
        "json:\nReceived: {\"countryCode\":\"DE\"}\n"
        "after\n");
    EXPECT_EQ(Read(path + ".1"), "last run\n");
    // The file changes nothing in what tests read in memory.
    EXPECT_TRUE(Log::Contains("after"));
}

// The lines held for the file stop at 256 KiB; the file says how many more there were.
TEST_F(LogFile, HeldLinesPastTheirCapAreCountedInTheFile) {
    Log::HoldForFile();
    const std::string line(99, 'x');
    // Each line is 99 characters and a line end, so 3000 of them pass the 262,144 bytes of 256
    // KiB.
    constexpr int written = 3000;  // 300,000 bytes with their line ends
    for (int i = 0; i < written; ++i) Log::Write(line);
    std::string error;
    ASSERT_TRUE(Log::OpenFile(path, Log::kFileCap, &error)) << error;
    Log::Write("after");
    Log::CloseFile();
    std::istringstream text(Read(path));
    int kept = 0;
    std::string note, l;
    while (std::getline(text, l)) {
        // The time takes 24 characters and a space, so the level starts at index 25. For INFO the
        // next space is at 29 and the body starts at 30.
        const std::string body = l.size() > 25 ? l.substr(l.find(' ', 25) + 1) : l;  // past time and level
        // Only the first line that differs is taken, so the note has to come before "after" in the
        // file.
        if (body == line) ++kept;
        else if (note.empty()) note = body;
    }
    // The bounds leave room for how the cap counts: 262,144 / 100 is about 2,621 lines by text
    // alone, and about 2,016 if a 30-character prefix were counted too.
    EXPECT_GT(kept, 2000);
    EXPECT_LT(kept, written);
    EXPECT_EQ(note, "(" + std::to_string(written - kept) +
                        " more lines logged before the log file opened were dropped: only the first 256 KiB are kept)");
    EXPECT_TRUE(Log::Contains(note));
}

TEST_F(LogFile, EachEntryStartsWithItsTimeToTheMillisecondAndItsLevel) {
    Log::HoldForFile();
    Log::Write("held");
    std::string error;
    ASSERT_TRUE(Log::OpenFile(path, Log::kFileCap, &error)) << error;
    Log::Write("info");
    Log::Warn("a warning");
    Log::Error("two\nlines");
    Log::CloseFile();
    std::istringstream lines(Read(path));
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // Four entries make five lines because the last one holds a line break. This has to be an
    // ASSERT, as the checks below index up to got[4].
    ASSERT_EQ(got.size(), 5u) << Read(path);
    const char* levels[] = {"INFO held", "INFO info", "WARN a warning", "ERROR two"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::regex_search(got[i], kPrefix)) << got[i];
        EXPECT_EQ(got[i].substr(25), levels[i]);
    }
    EXPECT_EQ(got[4], "lines");  // the rest of an entry is its text as written
    // The time is now, in UTC.
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    tm utc{};
    gmtime_r(&now, &utc);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%dT", &utc);
    EXPECT_EQ(got[1].substr(0, 11), today);
}

TEST_F(LogFile, StopsAtItsCapWithANoteAndLeavesTheGameRunning) {
    // 200 entries of about 130 bytes, prefix included, come to some 26,000 bytes, far past this
    // cap.
    constexpr size_t cap = 4096;
    std::string error;
    ASSERT_TRUE(Log::OpenFile(path, cap, &error)) << error;
    const std::string line(99, 'x');
    for (int i = 0; i < 200; ++i) Log::Write(line);
    Log::Write("late line");
    Log::CloseFile();
    const std::string text = Read(path);
    EXPECT_LE(text.size(), cap);
    // Within 200 bytes of the cap: the log may stop early only by about the room one entry and the
    // note need.
    EXPECT_GT(text.size(), cap - 200);
    EXPECT_NE(text.find("log full"), std::string::npos);
    EXPECT_EQ(text.find("late line"), std::string::npos);
    EXPECT_EQ(Texts(text).substr(0, 100), line + "\n");
    EXPECT_TRUE(Log::Contains("late line"));
}

TEST_F(LogFile, ALinkLeftInTheDataFolderIsMovedAsideAndWhatItPointsAtIsLeftAlone) {
    const fs::path target = dir / "elsewhere.txt";
    std::ofstream(target) << "not the game's\n";
    // Writing through this link would change elsewhere.txt, which is what the check on the target
    // would catch.
    fs::create_symlink(target, path);
    std::string error;
    ASSERT_TRUE(Log::OpenFile(path, Log::kFileCap, &error)) << error;
    Log::Write("a line");
    Log::CloseFile();
    EXPECT_EQ(Read(target), "not the game's\n");
    // is_symlink looks at the entry itself and does not follow it, so this shows that a regular
    // file took the link's place.
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(Texts(Read(path)), "a line\n");
}

TEST_F(LogFile, AFolderThatCannotHoldTheLogIsOneWarningAndTheLinesGoOn) {
    ::testing::internal::CaptureStderr();
    StartLog(false);
    // Neither "missing" nor "folder" has been created under the test's folder.
    OpenLogFile((dir / "missing" / "folder").string());
    Log::Write("still logged");
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("cannot write the log file " + (dir / "missing" / "folder" / "zumlo.log").string()),
              std::string::npos)
        << console;
    EXPECT_EQ(console.find("still logged"), std::string::npos) << console;
    EXPECT_TRUE(Log::Contains("still logged"));
}

// Information on standard output, trouble on standard error: in the browser that is console.log against
// console.warn, so the game's ordinary lines do not bury real warnings.
TEST(LogConsole, InformationOnStandardOutputWarningsAndErrorsOnStandardErrorUnlessOff) {
    struct Case {
        Log::Console console;
        std::string out, err;
    } cases[] = {
        {Log::Console::Off, "", ""},
        {Log::Console::Warnings, "", "a warning\nan error\n"},
        {Log::Console::All, "info\nmore info\n", "a warning\nan error\n"},
    };
    for (const auto& c : cases) {
        Log::SetConsole(c.console);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        Log::Write("info");
        Log::Warn("a warning");
        Log::Write("more info", Log::Level::Info);
        Log::Error("an error");
        // Both captures end before the checks, so that the report of a failed check is not
        // swallowed by them.
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.out) << static_cast<int>(c.console);
        EXPECT_EQ(err, c.err) << static_cast<int>(c.console);
    }
    Log::SetConsole(Log::Console::Off);
    Log::Clear();
}

}  // namespace
}  // namespace zumlo
