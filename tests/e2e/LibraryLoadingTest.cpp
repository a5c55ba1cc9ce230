// The HTTP module (and with it libcurl) is opened with the first transfer: what a run opens, and what the game
// does when the module is missing or of another version.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/net/HttpClient.h"
#include "support/BinarySupport.h"

namespace zumlo {
namespace {

namespace fs = std::filesystem;
using support::FreshTestFolder;
using support::GameCommand;
using support::ReadFileText;
using support::RunCommand;

struct OpenedCase {
    const char* name;
    const char* script;                 // play-script lines, ';' for a new line
    std::vector<const char*> opened;    // files the run must open
    std::vector<const char*> unopened;  // and those it must not
};

// Which files a headless run opens, as the dynamic loader reports them.
class OpenedLibraries : public ::testing::TestWithParam<OpenedCase> {};

TEST_P(OpenedLibraries, TheNetworkOnlyOnceItIsAsked) {
    const OpenedCase& c = GetParam();
    const auto dir = FreshTestFolder("libs");
    std::string script = c.script;
    std::replace(script.begin(), script.end(), ';', '\n');
    std::ofstream(dir / "run.txt") << script << "\n";
    const auto r = RunCommand("LD_DEBUG=files SDL_AUDIODRIVER=dummy " +
                              GameCommand(dir / "data", "--headless --seed 1 --script " + (dir / "run.txt").string()));
    ASSERT_EQ(r.status, 0) << r.output;
    auto opened = [&](const std::string& lib) {
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);)
            if (line.find("file=") != std::string::npos && line.find(lib) != std::string::npos) return true;
        return false;
    };
    for (const char* lib : c.opened) EXPECT_TRUE(opened(lib)) << lib << " was not opened";
    for (const char* lib : c.unopened) EXPECT_FALSE(opened(lib)) << lib << " was opened";
}

INSTANTIATE_TEST_SUITE_P(Runs, OpenedLibraries,
                         ::testing::Values(
                             // The first frame waits for neither: the country lookup starts once the start-up is over.
                             OpenedCase{"FirstFrame", "wait 0.01;quit", {"libSDL2-2.0"}, {"libcurl", "zumlo-http.so"}},
                             OpenedCase{
                                 "ALookupOnceTheStartUpIsOver", "wait 0.5;quit", {"zumlo-http.so", "libcurl"}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A module that cannot be used is a network error; the run goes on.
struct ModuleCase {
    const char* name;
    const char* file;
    const char* why;  // the error's pattern after "HTTP client unavailable: "
};

class UnusableModule : public ::testing::TestWithParam<ModuleCase> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(UnusableModule, AGetIsANetworkErrorSayingWhy) {
    const ModuleCase& c = GetParam();
    // In a child of its own: the module is opened once per process.
    EXPECT_EXIT(
        {
            net::Http::UseModuleForTest(c.file);
            net::Http::SetLocalOnly(false);
            auto req = net::HttpRequest::Get("http://127.0.0.1:9/json", 1);
            net::Http::Poll();
            const auto& resp = req->response();
            std::fprintf(stderr, "[%d %d %s]", req->isDone(), resp.networkError, resp.error.c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), std::string("\\[1 1 HTTP client unavailable: ") + c.why + "\\]");
}

INSTANTIATE_TEST_SUITE_P(
    Modules, UnusableModule,
    ::testing::Values(ModuleCase{"Missing", "/nonexistent/zumlo-http.so", "cannot open /nonexistent/zumlo-http.so: .*"},
                      ModuleCase{"OfAnotherVersion", ZUMLO_OTHER_VERSION_MODULE,
                                 ".*zumlo-http-other-version.so is not this version's HTTP module"}),
    [](const auto& info) { return std::string(info.param.name); });

// The installed game without its module: the consent question is asked as after any failed lookup, and the
// run ends normally.
TEST(MissingModule, TheGamePlaysOnWithTheNetworkError) {
    const auto dir = FreshTestFolder("nomodule");
    fs::copy_file(ZUMLO_BINARY, dir / "zumlo");
    std::ofstream(dir / "run.txt") << "wait 1\ndump " << (dir / "state.json").string() << "\nquit\n";
    const std::string command = GameCommand(dir / "data", "--headless --seed 1 --script " + (dir / "run.txt").string());
    const auto r = RunCommand("SDL_AUDIODRIVER=dummy " + (dir / "zumlo").string() +
                              command.substr(std::string(ZUMLO_BINARY).size()));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string log = ReadFileText(dir / "data" / "zumlo.log");
    EXPECT_NE(log.find("HTTP client unavailable: cannot open "), std::string::npos) << log;
    EXPECT_NE(ReadFileText(dir / "state.json").find("\"Accept\""), std::string::npos);
}

TEST(HeldTransfers, StartWithTheFirstPollAfterTheHoldIsLifted) {
    net::Http::SetLocalOnly(true);
    net::Http::HoldTransfers(true);
    auto req = net::HttpRequest::Get("http://127.0.0.1:9/json", 1);
    net::Http::Poll();
    EXPECT_FALSE(req->isDone());
    EXPECT_EQ(net::Http::Active(), 1u);
    auto dropped = net::HttpRequest::Get("http://127.0.0.1:9/other", 1);
    dropped.reset();  // a request given up while it waits leaves the line
    EXPECT_EQ(net::Http::Active(), 1u);
    net::Http::HoldTransfers(false);
    for (int i = 0; i < 2000 && !req->isDone(); ++i) {
        net::Http::Poll();
        usleep(1000);
    }
    EXPECT_TRUE(req->isDone());
    EXPECT_TRUE(req->response().networkError);  // nothing listens on port 9
    EXPECT_EQ(net::Http::Active(), 0u);
}

}  // namespace
}  // namespace zumlo
