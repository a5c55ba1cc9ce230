// The real binary meeting files in its data folder and replies that someone made hostile: documents nested
// tens of thousands of levels deep, and pipes where files belong.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <httplib.h>

#include "support/BinarySupport.h"

namespace fs = std::filesystem;

namespace {

using zumlo::support::CommandResult;
using zumlo::support::ReadFileText;
using zumlo::support::RunCommand;

// 50,000 levels of arrays: 100 KB, far below every size cap.
std::string Deep(int levels = 50000) { return std::string(levels, '[') + std::string(levels, ']'); }

// A run that waits for a writer on a pipe never ends by itself: it is stopped after 30 s and counts as hung.
constexpr int kHung = 124;

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = zumlo::support::FreshTestFolder("e2e-hostile");
        data = dir / "data";
        fs::create_directories(data);
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override { fs::remove_all(dir); }
    CommandResult Run(const std::string& args, const std::string& lookup = "http://127.0.0.1:9/json") const {
        return RunCommand("timeout 30 " + std::string(ZUMLO_BINARY) + " --country-lookup " + lookup + " --data-dir " +
                          data.string() + " " + args);
    }
    // A script that answers consent, opens a game on a full board and stays until the game is over.
    std::string GameOverScript() const {
        fs::create_directories(data / "GamePlay");
        std::ofstream(data / "GamePlay" / "Board.txt") << zumlo::support::FullBoardSave(12);
        const fs::path script = dir / "end.txt";
        std::ofstream(script) << "pref Tutorial 1\npref GDPR_Consent 2\nwait 2\ntap Play\nwait 4\nquit\n";
        return "--headless --script " + script.string();
    }

    fs::path dir, data;
};

TEST_F(HostileFiles, DeeplyNestedFilesAreKeptAsideAndTheNextStartIsClean) {
    struct Case {
        const char* file;
        std::string content;
    } cases[] = {
        {"Preferences.json", "{\"IsAds\":" + Deep() + "}"},
        {"remote_settings.json", "{\"IsAds\":" + Deep() + "}"},
        {"adnetwork.json", "{\"initLatency\":" + Deep() + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(data / c.file) << c.content;
        const CommandResult first = Run("--headless --seconds 1");
        EXPECT_EQ(first.status, 0) << first.output;
        EXPECT_NE(first.output.find("nested more than 64 levels deep"), std::string::npos) << first.output;
        EXPECT_FALSE(fs::exists(data / c.file));
        EXPECT_EQ(ReadFileText(data / (std::string(c.file) + ".damaged")), c.content);
        const CommandResult second = Run("--headless --seconds 1");
        EXPECT_EQ(second.status, 0) << second.output;
        EXPECT_EQ(second.output, "");
        fs::remove(data / (std::string(c.file) + ".damaged"));
    }
}

// The game cuts the lookup's reply for its log before it reads the country: both meet the deep reply.
TEST_F(HostileFiles, ADeeplyNestedLookupReplyCountsAsGB) {
    const std::string reply = "{\"countryCode\":" + Deep(100000) + "}";  // 200 KB, under the reply cap
    httplib::Server server;
    server.Get("/json",
               [&](const httplib::Request&, httplib::Response& res) { res.set_content(reply, "application/json"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const fs::path script = dir / "consented.txt";
    std::ofstream(script) << "pref GDPR_Consent 2\nwait 3\nquit\n";
    const CommandResult r =
        Run("--headless --script " + script.string(), "http://127.0.0.1:" + std::to_string(port) + "/json");
    server.stop();
    serving.join();
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string log = ReadFileText(data / "zumlo.log");
    EXPECT_NE(log.find("Country lookup: the reply is nested more than 64 levels deep; taking the player to be in GB"),
              std::string::npos)
        << log.substr(0, 2000);
    EXPECT_NE(log.find("(" + std::to_string(reply.size()) + " bytes that are nested more than 64 levels deep)"),
              std::string::npos)
        << log.substr(0, 2000);
}

// Every file the game reads or appends to in its data folder, from the start to the end of a game.
TEST_F(HostileFiles, APipeInPlaceOfAFileIsRefusedWithoutWaiting) {
    struct Case {
        const char* file;
        const char* line;  // what the run says about it ("" = the pipe is moved aside and replaced quietly)
    } cases[] = {
        {"Preferences.json", "preferences file"},
        {"remote_settings.json", "Remote settings file"},
        {"adnetwork.json", "Ad network settings"},
        {"secure_prefs.key", "secure prefs: key file"},
        {"analytics/progression.jsonl", "analytics: cannot write"},
        {"analytics/appevents.jsonl", "analytics: cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(data);
        fs::create_directories(data / "analytics");
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace);
        fs::permissions(data / "analytics", fs::perms::owner_all, fs::perm_options::replace);
        ASSERT_EQ(::mkfifo((data / c.file).c_str(), 0600), 0);
        const CommandResult r = Run(GameOverScript());
        ASSERT_NE(r.status, kHung) << "the run waited on the pipe\n" << r.output;
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("it is a pipe, not a file"), std::string::npos) << r.output;
    }
}

}  // namespace
