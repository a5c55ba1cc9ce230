// The real binary and its data folder: a second instance, a folder that cannot be used, a file-size limit,
// and pictures and dumps that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/DataFolderLock.h"
#include "support/BinarySupport.h"

namespace fs = std::filesystem;

namespace {

using Result = zumlo::support::CommandResult;
using zumlo::support::ReadFileText;
using zumlo::support::RunCommand;

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Every file under `folder` with its content: what a run that must touch nothing has to leave alone. The
// running game's own log grows meanwhile; a second run that started a log would have moved it aside.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        files[name] = name == "zumlo.log" ? "<log>" : e.is_regular_file() ? ReadFileText(e.path()) : "<folder>";
    }
    return files;
}

class DataFolderBinary : public ::testing::Test {
protected:
    void SetUp() override {
        dir = zumlo::support::FreshTestFolder("e2e-folder");
        data = dir / "data";
    }
    void TearDown() override {
        if (first > 0) {
            ::kill(first, SIGKILL);
            ::waitpid(first, nullptr, 0);
        }
        fs::remove_all(dir);
    }
    std::string File(const std::string& name, const std::string& content) {
        std::ofstream(dir / name) << content;
        return (dir / name).string();
    }
    std::string Game(const std::string& args) const {
        return zumlo::support::GameCommand(data, args);
    }
    // Starts a headless game that plays until it is killed, and waits (at most 20 s) until it holds the folder.
    bool StartFirstInstance() {
        first = ::fork();
        if (first == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            const std::string d = data.string();
            ::execl(ZUMLO_BINARY, ZUMLO_BINARY, "--headless", "--seconds", "86400", "--country-lookup",
                    "http://127.0.0.1:9/json", "--data-dir", d.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            const int fd = ::open(zumlo::DataFolderLock::LockFilePath(data.string()).c_str(), O_RDWR | O_CLOEXEC);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            if (fd >= 0) ::close(fd);
            if (held && fs::exists(data / "GamePlay")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    fs::path dir, data;
    pid_t first = -1;
};

TEST_F(DataFolderBinary, ASecondInstanceOnTheSameFolderIsRefusedBeforeItTouchesAnything) {
    ASSERT_TRUE(StartFirstInstance());
    const auto before = Snapshot(data);
    const std::string script = File("play.txt",
                                    "pref Tutorial 1\npref GDPR_Consent 2\npref Volume 0\nwait 0.2\ntap Play\n"
                                    "wait 0.5\ndrag 0 0 0\nquit\n");
    const Result second = RunCommand(Game("--headless --seed 4 --script " + script));
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("is in use by another running Zumlo"), std::string::npos) << second.output;
    EXPECT_EQ(Lines(second.output), 1) << second.output;
    EXPECT_EQ(Snapshot(data), before);

    // Once the first one has gone, the folder is free again.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    first = -1;
    const Result later = RunCommand(Game("--headless --seed 4 --script " + script));
    EXPECT_EQ(later.status, 0) << later.output;
    EXPECT_TRUE(fs::exists(data / "GamePlay" / "Board.txt"));
}

TEST_F(DataFolderBinary, ASecondWindowShowsWhyInABox) {
    if (RunCommand("command -v Xvfb && command -v import").status != 0)
        GTEST_SKIP() << "Xvfb or import missing";
    ASSERT_TRUE(StartFirstInstance());
    const auto before = Snapshot(data);
    const std::string box = (dir / "box.png").string(), out = (dir / "second.txt").string();
    // The box waits for a click that never comes here: look at the screen, then end the waiting instance.
    const Result r = RunCommand(zumlo::support::kOnPrivateXServer + "sh -c '" + Game("") + " >" + out +
                                " 2>&1 & pid=$!; sleep 2; import -window root " + box + "; kill -9 $pid; wait $pid'");
    const std::string said = ReadFileText(out);
    EXPECT_NE(said.find("is in use by another running Zumlo"), std::string::npos) << said << r.output;
    // (The box's own process may add Xlib's farewell when the X server goes away under it.)
    EXPECT_EQ(Lines(said) - static_cast<int>(said.find("X connection to") != std::string::npos), 1) << said;
    // An empty X screen is one colour; the box brings its frame, its button and its text.
    const Result colours = RunCommand("convert " + box + " -unique-colors -format %w info:");
    EXPECT_GT(std::atoi(colours.output.c_str()), 2) << colours.output;
    EXPECT_EQ(Snapshot(data), before);
}

TEST_F(DataFolderBinary, AFolderThatCannotBeUsedStopsTheStartWithStatusTwo) {
    const std::string file = File("plain-file", "x");
    const fs::path cwd = dir / "cwd";
    fs::create_directories(cwd);
    struct Case {
        std::string command, expected;
    } cases[] = {
        {std::string(ZUMLO_BINARY) + " --headless --data-dir " + file, "is a file, not a folder"},
        {std::string(ZUMLO_BINARY) + " --headless --data-dir " + file + "/below", "cannot create the data folder"},
        // The platform's own folder cannot be made when its parent is a file.
        {"env XDG_DATA_HOME=" + file + " HOME=" + file + " " + ZUMLO_BINARY + " --headless",
         "cannot make the platform's folder for the game's data"},
        // A home that is not there is no place to make folders in, from the root down.
        {"env -u XDG_DATA_HOME HOME=" + (dir / "no" / "home").string() + " " + ZUMLO_BINARY + " --headless",
         "the home folder " + (dir / "no" / "home").string() + " does not exist"},
        {"env -u XDG_DATA_HOME -u HOME " + std::string(ZUMLO_BINARY) + " --headless",
         "cannot make the platform's folder for the game's data"},
        {"env XDG_DATA_HOME=relative HOME=" + (dir / "no" / "home").string() + " " + ZUMLO_BINARY + " --headless",
         "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const Result r =
            RunCommand("cd " + cwd.string() + " && " + c.command + " --country-lookup http://127.0.0.1:9/json");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        EXPECT_EQ(Lines(r.output), 1) << r.output;
        EXPECT_TRUE(fs::is_empty(cwd)) << "wrote into the current folder";
        EXPECT_EQ(ReadFileText(file), "x");
        EXPECT_FALSE(fs::exists(dir / "no"));
    }
}

// A relative XDG_DATA_HOME is no place at all: the default under the home folder is used, never the current
// folder.
TEST_F(DataFolderBinary, ARelativeXdgDataHomeIsIgnored) {
    const fs::path cwd = dir / "cwd", home = dir / "home";
    fs::create_directories(cwd);
    fs::create_directories(home);
    const Result r = RunCommand("cd " + cwd.string() + " && env XDG_DATA_HOME=relative HOME=" + home.string() + " " +
                                ZUMLO_BINARY + " --headless --seconds 0.1 --country-lookup http://127.0.0.1:9/json");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::is_empty(cwd)) << "wrote into the current folder";
    EXPECT_TRUE(fs::exists(home / ".local" / "share" / "Zumlo" / "Zumlo" / "zumlo.log"));
}

// A data folder that someone else could change under the game is not used: the one line says why, and nothing
// is read or written there.
TEST_F(DataFolderBinary, ADataFolderOfAnotherUserOrOpenToOthersIsRefused) {
    struct Case {
        std::string name;
        std::function<bool()> make;
        std::string expected;
    } cases[] = {
        {"writable by all", [&] { return ::chmod(data.c_str(), 0777) == 0; }, "can be written by other users"},
        {"sticky and writable by all", [&] { return ::chmod(data.c_str(), 01777) == 0; },
         "can be written by other users"},
        {"another user's",
         [&] {
             // As root the folder is given away; otherwise one of the system's own folders is another user's.
             if (::geteuid() == 0) return ::chown(data.c_str(), 65534, 65534) == 0;
             data = "/usr/share";
             return true;
         },
         "belongs to another user"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "data");
        data = dir / "data";
        fs::create_directory(data);
        ASSERT_TRUE(c.make());
        const auto before = Snapshot(data);
        const Result r = RunCommand(Game("--headless --seconds 0.1"));
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        EXPECT_EQ(Lines(r.output), 1) << r.output;
        EXPECT_EQ(Snapshot(data), before);
    }
}

// GamePlay, analytics and social planted as links to another folder: the game writes, renames and deletes
// nothing there, says why it cannot save, and plays on.
TEST_F(DataFolderBinary, LinkedSubFoldersAreNeverFollowed) {
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    for (const char* name : {"Board.txt", ".Board.txt.0123456789abcdef.tmp", ".stale.tmp", "progression.jsonl",
                             "appevents.jsonl", "leaderboard.json"})
        std::ofstream(elsewhere / name) << "not the game's " << name << "\n";
    fs::create_directory(data);
    for (const char* sub : {"GamePlay", "analytics", "social"}) fs::create_directory_symlink(elsewhere, data / sub);
    const auto before = Snapshot(elsewhere);
    const std::string script = File("play.txt",
                                    "pref Tutorial 1\npref GDPR_Consent 2\npref Volume 0\nwait 0.2\ntap Play\n"
                                    "wait 0.5\ndrag 0 0 0\nwait 1\nquit\n");
    const Result r = RunCommand(Game("--headless --seed 4 --script " + script));
    EXPECT_EQ(Snapshot(elsewhere), before);
    EXPECT_NE(r.output.find("cannot save the game"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("GamePlay is a symbolic link, which is not followed"), std::string::npos) << r.output;
    for (const char* sub : {"GamePlay", "analytics", "social"}) EXPECT_TRUE(fs::is_symlink(data / sub)) << sub;
}

// Over a file-size limit the save fails as on a full disk: one line, the previous file kept, and the game
// plays on to a normal end instead of being killed by the limit's signal.
TEST_F(DataFolderBinary, AFileSizeLimitTakesTheCannotSavePath) {
    const std::string script = File("play.txt",
                                    "pref Tutorial 1\npref GDPR_Consent 2\nwait 0.2\ntap Play\nwait 0.5\n"
                                    "drag 0 0 0\ndrag 1 3 3\nwait 1\nquit\n");
    const Result r = RunCommand("ulimit -f 1 && " + Game("--headless --seed 5 --script " + script));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("cannot save the game"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(data / "GamePlay" / "Board.txt"));
}

TEST_F(DataFolderBinary, PicturesAndDumpsThatCannotBeWrittenFailTheRun) {
    const std::string quit = File("quit.txt", "wait 0.1\nquit\n");
    struct Case {
        std::string args, expected;
        fs::path mustNotExist;
    } cases[] = {
        {"--screenshot " + (dir / "no" / "such" / "shot.png").string(), "could not write the screenshot", dir / "no"},
        {"--screenshot /dev/full", "could not write the screenshot /dev/full", {}},
        {"--dump-state /dev/full", "could not write /dev/full", {}},
        {"--dump-state " + (dir / "none" / "state.json").string(), "could not write", dir / "none"},
        {"", "could not write /dev/full", {}},  // from the script itself, below
    };
    for (auto& c : cases) {
        const std::string script = c.args.empty() ? File("dump.txt", "wait 0.1\ndump /dev/full\nquit\n") : quit;
        const Result r = RunCommand(Game("--headless --script " + script + " " + c.args));
        SCOPED_TRACE(c.args);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        if (!c.mustNotExist.empty()) {
            EXPECT_FALSE(fs::exists(c.mustNotExist));
        }
    }
}

}  // namespace
