// The data folder under faults: two writers at once, a kill at every step of a save, files that cannot be
// read, links planted in the folder, file modes, oversized files and values no game produces.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <set>

#include "support/GameSupport.h"
#include "SaveFixture.h"
#include "app/DataFolder.h"
#include "platform/core/Random.h"
#include "platform/device/Application.h"
#include "platform/services/Analytics.h"
#include "platform/services/SecurePrefs.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/PlayerPrefs.h"

namespace zumlo::savetest {
namespace {

namespace fs = std::filesystem;

// Runs `body` in a child process and gives back how it ended: its exit status, or 128 + the signal.
int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int status = body();
        ::_exit(status);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int Mode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

class DataFolderFaults : public TempDataFolder {
protected:
    DataFolderFaults() : TempDataFolder("faults") {}
    void TearDown() override {
        Files::SetWriteHookForTests(nullptr);
        TempDataFolder::TearDown();
    }
};

// Two processes replacing one file as fast as they can, with a reader watching: every read finds one whole
// version, and no write fails for the other's sake.
TEST_F(DataFolderFaults, TwoWritersNeverShareATemporary) {
    const std::string path = dir + "/Board.txt";
    auto version = [](char who, int i) { return std::string(2000, who) + std::to_string(i); };
    ASSERT_TRUE(Files::WriteAtomic(path, version('a', 0)));
    constexpr int kWrites = 300;
    auto writer = [&](char who) {
        return [&, who] {
            int failed = 0;
            for (int i = 1; i <= kWrites; ++i) failed += Files::WriteAtomic(path, version(who, i)) ? 0 : 1;
            return failed > 0 ? 1 : 0;
        };
    };
    const pid_t a = ::fork();
    if (a == 0) ::_exit(writer('a')());
    const pid_t b = ::fork();
    if (b == 0) ::_exit(writer('b')());
    int reads = 0, torn = 0;
    for (int alive = 2; alive > 0;) {
        auto text = Files::ReadAll(path);
        ++reads;
        if (!text || text->size() < 2001 || (*text)[0] != (*text)[1999] ||
            text->find_first_not_of((*text)[0]) != 2000)
            ++torn;
        int raw = 0;
        alive = 0;
        for (pid_t p : {a, b})
            if (p > 0 && ::waitpid(p, &raw, WNOHANG) == 0) ++alive;
    }
    int raw = 0;
    ::waitpid(a, &raw, 0);
    ::waitpid(b, &raw, 0);
    std::printf("two writers, %d writes each: %d reads, %d found a torn or missing file\n", kWrites, reads, torn);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    const std::string last = ReadText(path);
    EXPECT_TRUE(last == version('a', kWrites) || last == version('b', kWrites)) << last.substr(1990);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"Board.txt"}));
}

// What another process finds when it tries the folder's lock now.
bool LockedElsewhere(const std::string& dir) {
    return InChild([&] {
               const int fd = ::open(DataFolderLock::LockFilePath(dir).c_str(), O_RDWR);
               return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? 1 : 0;
           }) == 1;
}

TEST_F(DataFolderFaults, ADataFolderIsLockedForTheWholeRun) {
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        std::string error;
        const char ok = DataFolderLock::Acquire(dir, &error) == DataFolderLock::Result::Held ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        char c;
        (void)!::read(done[0], &c, 1);  // holds the lock until told
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    std::string error;
    EXPECT_EQ(OpenDataFolder(dir, &error), DataFolderState::InUse);
    EXPECT_NE(error.find("in use by another running Zumlo"), std::string::npos) << error;
    DataFolderSetup setup{dir, "", 1, false};
    EXPECT_FALSE(PrepareDataFolder(setup, &error));

    (void)!::write(done[1], "x", 1);
    int raw = 0;
    ::waitpid(holder, &raw, 0);
    // Once the other run has ended the folder is free; within one run, opening it again only counts.
    EXPECT_EQ(OpenDataFolder(dir + "/", &error), DataFolderState::Ready) << error;
    EXPECT_EQ(OpenDataFolder(dir, &error), DataFolderState::Ready) << error;
    CloseDataFolder(dir);
    EXPECT_TRUE(LockedElsewhere(dir)) << "given up after one of two closes";
    CloseDataFolder(dir);
    EXPECT_FALSE(LockedElsewhere(dir));
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

// The real game is killed at every step of a save of the board and of the preferences. Whatever step it
// dies at, the next start finds the previous file or the new one, whole, and nothing left lying about.
TEST_F(DataFolderFaults, AKillAtEveryStepOfASaveLeavesTheOldFileOrTheNew) {
    using P = Files::WritePhase;
    const P phases[] = {P::Created, P::HalfWritten, P::Written, P::Flushed, P::Closed, P::Renamed, P::FolderFlushed};
    struct Target {
        const char* name;
        std::string file;
        std::function<void(GameRunner&)> write;  // a save that replaces `file`
    } targets[] = {
        {"board save", "GamePlay/Board.txt",
         [](GameRunner& r) {
             r.Tap("Play");
             r.Wait(1.0f);
         }},
        {"preferences", "Preferences.json", [](GameRunner&) { PrefKeys::SetBestScore(4321); }},
    };
    // Members in another order than the game writes them, so the file the resumed game saves differs.
    const std::string board =
        R"({"Grid":[{"x":0,"y":0,"number":2}],"ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":1}}],"Score":7})";
    for (const auto& target : targets) {
        for (P phase : phases) {
            SCOPED_TRACE(std::string(target.name) + ", phase " + std::to_string(static_cast<int>(phase)));
            fs::remove_all(dir);
            fs::create_directories(dir);
            WriteText(dir + "/GamePlay/Board.txt", SaveText::Scramble(board));
            WriteText(dir + "/Preferences.json", R"({"BestScore":12,"GDPR_Consent":2,"Tutorial":1})");
            const std::string path = dir + "/" + target.file;
            const std::string before = ReadText(path);

            const int ended = InChild([&] {
                RunnerOptions options = support::Shortcuts();
                options.dataDir = dir;
                GameRunner runner(options);
                runner.Wait(0.1f);
                Files::SetWriteHookForTests([&](P at, const std::string& tmp) {
                    if (at == phase && tmp.find(fs::path(target.file).filename().string()) != std::string::npos)
                        ::kill(::getpid(), SIGKILL);
                });
                target.write(runner);
                return 0;
            });
            ASSERT_EQ(ended, 128 + SIGKILL) << "the save never reached that step";

            const std::string after = ReadText(path);
            if (phase < P::Renamed) {
                EXPECT_EQ(after, before);
            } else {
                EXPECT_NE(after, before);
            }
            // The next start: the newest whole file is taken as it is, and the leftovers are gone.
            RunnerOptions options = support::Shortcuts();
            options.dataDir = dir;
            Log::Clear();
            {
                GameRunner runner(options);
                runner.Wait(0.1f);
                EXPECT_EQ(LogLinesWith("damaged"), 0);
                if (target.file == "Preferences.json") {
                    EXPECT_EQ(PrefKeys::GetBestScore(), phase < P::Renamed ? 12 : 4321);
                } else {
                    auto saved = SaveManager::ReadSavedGame(6);
                    ASSERT_TRUE(saved.has_value());
                    EXPECT_EQ(saved->Score, 7);
                }
                for (const char* folder : {"", "/GamePlay"})
                    for (const auto& name : Names(dir + folder))
                        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
            }
        }
    }
}

// Root reads every file, so the unreadable file is made real for a user who is not root.
int AsOrdinaryUser(const std::string& folder, const std::function<int()>& body) {
    return InChild([&] {
        if (::geteuid() == 0) {
            const uid_t nobody = 65534;
            for (auto& e : fs::recursive_directory_iterator(folder)) (void)!::lchown(e.path().c_str(), nobody, nobody);
            (void)!::chown(folder.c_str(), nobody, nobody);
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) return 99;
        }
        return body();
    });
}

TEST_F(DataFolderFaults, AnUnreadablePreferenceFileIsNeverOverwritten) {
    const std::string path = dir + "/Preferences.json";
    const std::string stored = R"({"BestScore":5000,"Tutorial":1})";
    WriteText(path, stored);
    const int result = AsOrdinaryUser(dir, [&] {
        ::chmod(path.c_str(), 0);
        Log::Clear();
        PlayerPrefs::Open(path);
        const bool defaults = PrefKeys::GetBestScore() == 0 && !PlayerPrefs::HasKey("Tutorial");
        PrefKeys::SetBestScore(10);  // the game goes on, in memory
        const bool inMemory = PrefKeys::GetBestScore() == 10 && !PlayerPrefs::saving();
        const bool oneLine = Log::Lines().size() == 1 && LogLinesWith("cannot be read") == 1;
        ::chmod(path.c_str(), 0600);
        return (defaults ? 0 : 1) | (inMemory ? 0 : 2) | (oneLine ? 0 : 4);
    });
    EXPECT_EQ(result, 0) << "1: not defaults, 2: not kept in memory only, 4: not one log line";
    EXPECT_EQ(ReadText(path), stored);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"Preferences.json"}));
}

// A new key would be written over the one every stored digest was made with.
TEST_F(DataFolderFaults, AnUnreadableIntegrityKeyIsNeverReplaced) {
    const std::string keyFile = dir + "/secure_prefs.key";
    const std::string key = std::string(64, 'a') + "\n";
    WriteText(keyFile, key);
    WriteText(dir + "/Preferences.json", "{}");
    const char* envKey = std::getenv("ZUMLO_SECURE_PREFS_KEY");
    const std::string savedKey = envKey ? envKey : "";
    ::unsetenv("ZUMLO_SECURE_PREFS_KEY");
    SecurePrefs::SetKeyForTests({});
    const int result = AsOrdinaryUser(dir, [&] {
        ::chmod(keyFile.c_str(), 0);
        Log::Clear();
        PlayerPrefs::Open(dir + "/Preferences.json");
        SecurePrefs::SetInt("Quillrun_10", 1);
        const bool notStored = !PlayerPrefs::HasKey("Quillrun_10");
        const bool said = LogLinesWith("cannot be read") == 1;
        ::chmod(keyFile.c_str(), 0600);
        return (notStored ? 0 : 1) | (said ? 0 : 2);
    });
    if (envKey) ::setenv("ZUMLO_SECURE_PREFS_KEY", savedKey.c_str(), 1);
    EXPECT_EQ(result, 0) << "1: stored under a new key, 2: no line about the key file";
    EXPECT_EQ(ReadText(keyFile), key);
}

TEST_F(DataFolderFaults, AnUnusableDataFolderStillSeedsTheRandomSource) {
    const std::string file = dir + "/not-a-folder";
    WriteText(file, "x");
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        const float expected = Random::value();
        Random::Seed(777);
        std::string error;
        DataFolderSetup setup{file, "", seed, false};
        EXPECT_FALSE(PrepareDataFolder(setup, &error));
        EXPECT_NE(error.find("is a file"), std::string::npos) << error;
        EXPECT_EQ(Random::value(), expected);
    }
    EXPECT_EQ(Application::persistentDataPath, dir) << "the engine was pointed at the file";
}

// A link planted where the game writes must never lead its bytes somewhere else.
TEST_F(DataFolderFaults, LinksInTheDataFolderAreNotFollowed) {
    const std::string victim = dir + "/victim.txt";
    WriteText(victim, "keep me");
    fs::create_directories(dir + "/GamePlay");
    fs::create_symlink(victim, dir + "/GamePlay/.Board.txt.tmp");
    fs::create_symlink(victim, dir + "/.Preferences.json.tmp");
    SaveManager::CreateFile("GamePlay", "Board.txt", R"({"Score":1,"Grid":[],"ShapeArray":[]})");
    PlayerPrefs::Open(dir + "/Preferences.json");
    PrefKeys::SetBestScore(3);
    EXPECT_EQ(ReadText(victim), "keep me");
    EXPECT_EQ(SaveManager::ReadFile("GamePlay", "Board.txt"), R"({"Score":1,"Grid":[],"ShapeArray":[]})");
    EXPECT_TRUE(Log::Lines().empty());

    fs::create_directories(AnalyticsLog::Folder());
    fs::create_symlink(victim, AnalyticsLog::ProgressionFile());
    Log::Clear();
    ProgressionAnalytics::AddDesignEvent("Game_Custom_Open");
    EXPECT_EQ(ReadText(victim), "keep me");
    EXPECT_EQ(LogLinesWith("symbolic link"), 1);
}

// A sub-folder of the held data folder replaced by a link to another folder: nothing that changes a file goes
// through it, and nothing there changes.
TEST_F(DataFolderFaults, ALinkInPlaceOfASubFolderIsNeverWorkedThrough) {
    const std::string elsewhere = MakeTempDir("faults-elsewhere");
    ASSERT_FALSE(elsewhere.empty());
    std::string error;
    ASSERT_EQ(OpenDataFolder(dir, &error), DataFolderState::Ready) << error;
    struct Case {
        const char* name;
        std::function<bool()> change;
    } cases[] = {
        {"replace", [&] { return Files::WriteAtomic(dir + "/GamePlay/Board.txt", "ours", &error); }},
        {"append", [&] { return Files::Append(dir + "/GamePlay/Board.txt", "ours", &error); }},
        {"keep aside", [&] { return !Files::KeepAside(dir + "/GamePlay/Board.txt", "damaged").empty(); }},
        {"delete", [&] { return Files::Delete(dir + "/GamePlay/Board.txt"); }},
        {"make a folder", [&] { return Files::CreateDirectory(dir + "/GamePlay/deeper"); }},
        {"clear temporaries", [&] { Files::RemoveStaleTemporaries(dir + "/GamePlay"); return false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(elsewhere);
        WriteText(elsewhere + "/Board.txt", "theirs");
        WriteText(elsewhere + "/.Board.txt.0123456789abcdef.tmp", "theirs too");
        fs::remove(dir + "/GamePlay");
        fs::create_directory_symlink(elsewhere, dir + "/GamePlay");
        error.clear();
        EXPECT_FALSE(c.change());
        EXPECT_EQ(Names(elsewhere), (std::vector<std::string>{".Board.txt.0123456789abcdef.tmp", "Board.txt"}));
        EXPECT_EQ(ReadText(elsewhere + "/Board.txt"), "theirs");
        if (!error.empty()) {
            EXPECT_NE(error.find("GamePlay is a symbolic link"), std::string::npos) << error;
        }
    }
    // A real sub-folder is worked in as before, and so is one made below it.
    fs::remove(dir + "/GamePlay");
    EXPECT_TRUE(Files::CreateDirectory(dir + "/GamePlay/deeper"));
    EXPECT_TRUE(Files::WriteAtomic(dir + "/GamePlay/deeper/Board.txt", "ours", &error)) << error;
    EXPECT_EQ(ReadText(dir + "/GamePlay/deeper/Board.txt"), "ours");
    CloseDataFolder(dir);
    fs::remove_all(elsewhere);
}

// The player's files are the player's alone, from the moment they exist.
TEST_F(DataFolderFaults, PlayerFilesAreOwnerOnlyFromTheirFirstByte) {
    std::vector<std::pair<std::string, int>> seenAtCreation;  // temporary file, its mode
    Files::SetWriteHookForTests([&](Files::WritePhase at, const std::string& tmp) {
        if (at == Files::WritePhase::Created) seenAtCreation.emplace_back(fs::path(tmp).filename().string(), Mode(tmp));
    });
    const char* envKey = std::getenv("ZUMLO_SECURE_PREFS_KEY");
    const std::string savedKey = envKey ? envKey : "";
    ::unsetenv("ZUMLO_SECURE_PREFS_KEY");
    SecurePrefs::SetKeyForTests({});
    const mode_t oldMask = ::umask(0);  // a permissive umask must not widen them
    SaveManager::CreateFile("GamePlay", "Board.txt", "{}");
    PlayerPrefs::Open(dir + "/Preferences.json");
    PrefKeys::SetBestScore(3);
    SecurePrefs::SetInt("Quillrun_10", 1);  // makes the installation's key file
    ProgressionAnalytics::AddDesignEvent("Game_Custom_Open");
    ::umask(oldMask);
    Files::SetWriteHookForTests(nullptr);
    if (envKey) ::setenv("ZUMLO_SECURE_PREFS_KEY", savedKey.c_str(), 1);

    std::set<std::string> written;
    for (const auto& [tmp, mode] : seenAtCreation) {
        EXPECT_EQ(mode, 0600) << tmp;
        for (const char* name : {"Board.txt", "Preferences.json", "secure_prefs.key"})
            if (tmp.find(name) != std::string::npos) written.insert(name);
    }
    EXPECT_EQ(written.size(), 3u);
    for (const char* file : {"GamePlay/Board.txt", "Preferences.json", "secure_prefs.key", "analytics/progression.jsonl"})
        EXPECT_EQ(Mode(dir + "/" + file), 0600) << file;
    for (const char* folder : {"GamePlay", "analytics"}) EXPECT_EQ(Mode(dir + "/" + folder), 0700) << folder;
}

// A file far bigger than any save or preference file is damaged whatever it holds: it is kept aside unread.
TEST_F(DataFolderFaults, OversizedFilesAreKeptAsideUnread) {
    const std::string padding(Files::kMaxDataFileBytes, ' ');
    const std::string prefs = dir + "/Preferences.json";
    WriteText(prefs, R"({"BestScore":77)" + padding + "}");
    PlayerPrefs::Open(prefs);
    EXPECT_EQ(PrefKeys::GetBestScore(), 0);
    EXPECT_TRUE(Files::Exists(prefs + ".damaged"));
    EXPECT_EQ(LogLinesWith("larger than 1048576 bytes"), 1);

    // Text after the last "?" is ignored, so this is a good save but for its size.
    const std::string save = dir + "/GamePlay/Board.txt";
    WriteText(save, SaveText::Scramble(R"({"Score":5,"Grid":[],"ShapeArray":[]})") + std::string(1 << 20, '0'));
    std::string why;
    EXPECT_FALSE(SaveManager::ReadSavedGame(6, &why).has_value());
    EXPECT_NE(why.find("larger than"), std::string::npos) << why;
    EXPECT_FALSE(SaveManager::ReadFile("GamePlay", "Board.txt").has_value());
}

TEST(FileReads, CappedReadsTellMissingFromUnreadableTooLargeAndNoFile) {
    const std::string dir = MakeTempDir("reads");
    WriteText(dir + "/small", "abc");
    WriteText(dir + "/exact", std::string(16, 'x'));
    WriteText(dir + "/big", std::string(17, 'x'));
    // Nobody ever writes to this pipe: a read that waited for a writer would hang the test.
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir + "/zeros");
    using S = Files::ReadResult::Status;
    using A = Files::Accept;
    struct Case {
        std::string path;
        A accept;
        S status;
        std::string text, error;
    } cases[] = {
        {dir + "/small", A::RegularFile, S::Ok, "abc", ""},
        {dir + "/exact", A::RegularFile, S::Ok, std::string(16, 'x'), ""},
        {dir + "/big", A::RegularFile, S::TooLarge, "", "it is larger than 16 bytes"},
        {dir + "/missing", A::RegularFile, S::Missing, "", "No such file or directory"},
        {dir + "/small/below", A::RegularFile, S::Missing, "", "Not a directory"},
        {dir, A::RegularFile, S::Unreadable, "", "it is a folder"},
        {dir + "/pipe", A::RegularFile, S::NotAFile, "", "it is a pipe, not a file"},
        {dir + "/zeros", A::RegularFile, S::NotAFile, "", "it is a device, not a file"},
        {"/dev/null", A::RegularFile, S::NotAFile, "", "it is a device, not a file"},
        // A file the player names may be a device; the cap still holds.
        {dir + "/small", A::Anything, S::Ok, "abc", ""},
        {"/dev/zero", A::Anything, S::TooLarge, "", "it is larger than 16 bytes"},
        {"/dev/null", A::Anything, S::Ok, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = Files::ReadCapped(c.path, 16, c.accept);
        EXPECT_EQ(r.status, c.status) << r.error;
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.error, c.error);
    }
    EXPECT_EQ(Files::ReadAll(dir + "/pipe"), std::nullopt);
    fs::remove_all(dir);
}

TEST(FileReads, AppendsGoToRegularFilesOnly) {
    const std::string dir = MakeTempDir("appends");
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    std::string error;
    // No reader: a blocking open would wait for one.
    EXPECT_FALSE(Files::Append(dir + "/pipe", "line\n", &error));
    EXPECT_EQ(error, "it is a pipe, not a file");
    // With a reader the open goes through, and the kind of file is what refuses it.
    const int reader = ::open((dir + "/pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    error.clear();
    EXPECT_FALSE(Files::Append(dir + "/pipe", "line\n", &error));
    EXPECT_EQ(error, "it is a pipe, not a file");
    char buf[8];
    EXPECT_LE(::read(reader, buf, sizeof buf), 0);
    ::close(reader);
    EXPECT_TRUE(Files::Append(dir + "/file", "line\n", &error)) << error;
    EXPECT_EQ(Files::ReadAll(dir + "/file"), "line\n");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zumlo::savetest
