// The log file (kept texts, the previous run's file, the cap, links) and what reaches the console.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/LogSetup.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace zumlo {
namespace {

std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zumlo-log-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    std::ofstream(path) << "last run\n";
    Log::HoldForFile();
    Log::Write("Handle Rewarded Ad Closed event received       ++++++++++++++++++++++++++++++++++++++     ============ ");
    Log::Warn("   ");
    std::string error;
    ASSERT_TRUE(Log::OpenFile(path, Log::kFileCap, &error)) << error;
    Log::Write("json:\nReceived: {\"countryCode\":\"DE\"}");
    Log::Error("after");
    Log::CloseFile();
    EXPECT_EQ(Read(path),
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
        if (l == line) ++kept;
        else if (note.empty()) note = l;
    }
    EXPECT_GT(kept, 2000);
    EXPECT_LT(kept, written);
    EXPECT_EQ(note, "(" + std::to_string(written - kept) +
                        " more lines logged before the log file opened were dropped: only the first 256 KiB are kept)");
    EXPECT_TRUE(Log::Contains(note));
}

TEST_F(LogFile, StopsAtItsCapWithANoteAndLeavesTheGameRunning) {
    constexpr size_t cap = 4096;
    std::string error;
    ASSERT_TRUE(Log::OpenFile(path, cap, &error)) << error;
    const std::string line(99, 'x');
    for (int i = 0; i < 200; ++i) Log::Write(line);
    Log::Write("late line");
    Log::CloseFile();
    const std::string text = Read(path);
    EXPECT_LE(text.size(), cap);
    EXPECT_GT(text.size(), cap - 200);
    EXPECT_NE(text.find("log full"), std::string::npos);
    EXPECT_EQ(text.find("late line"), std::string::npos);
    EXPECT_EQ(text.substr(0, 100), line + "\n");
    EXPECT_TRUE(Log::Contains("late line"));
}

TEST_F(LogFile, ALinkLeftInTheDataFolderIsMovedAsideAndWhatItPointsAtIsLeftAlone) {
    const fs::path target = dir / "elsewhere.txt";
    std::ofstream(target) << "not the game's\n";
    fs::create_symlink(target, path);
    std::string error;
    ASSERT_TRUE(Log::OpenFile(path, Log::kFileCap, &error)) << error;
    Log::Write("a line");
    Log::CloseFile();
    EXPECT_EQ(Read(target), "not the game's\n");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(Read(path), "a line\n");
}

TEST_F(LogFile, AFolderThatCannotHoldTheLogIsOneWarningAndTheLinesGoOn) {
    ::testing::internal::CaptureStderr();
    StartLog(false);
    OpenLogFile((dir / "missing" / "folder").string());
    Log::Write("still logged");
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("cannot write the log file " + (dir / "missing" / "folder" / "zumlo.log").string()),
              std::string::npos)
        << console;
    EXPECT_EQ(console.find("still logged"), std::string::npos) << console;
    EXPECT_TRUE(Log::Contains("still logged"));
}

TEST(LogConsole, ShowsWarningsAndErrorsOnlyUnlessVerbose) {
    struct Case {
        Log::Console console;
        std::string expected;
    } cases[] = {
        {Log::Console::Off, ""},
        {Log::Console::Warnings, "a warning\nan error\n"},
        {Log::Console::All, "info\na warning\nan error\n"},
    };
    for (const auto& c : cases) {
        Log::SetConsole(c.console);
        ::testing::internal::CaptureStderr();
        Log::Write("info");
        Log::Warn("a warning");
        Log::Error("an error");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected) << static_cast<int>(c.console);
    }
    Log::SetConsole(Log::Console::Off);
    Log::Clear();
}

}  // namespace
}  // namespace zumlo
