// The media and network libraries are opened when the game first uses them: what a run opens, and what the
// game does when one of them is missing.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/SharedLibrary.h"
#include "platform/net/HttpClient.h"
#include "support/BinarySupport.h"

namespace zumlo {
namespace {

using support::FreshTestFolder;
using support::GameCommand;
using support::RunCommand;

struct OpenedCase {
    const char* name;
    const char* script;                 // play-script lines, ';' for a new line, '@' for the test's folder
    std::vector<const char*> opened;    // libraries the run must open
    std::vector<const char*> unopened;  // and those it must not
};

// Which libraries a headless run opens, as the dynamic loader reports them.
class OpenedLibraries : public ::testing::TestWithParam<OpenedCase> {};

TEST_P(OpenedLibraries, OnlyWhatTheRunUses) {
    const OpenedCase& c = GetParam();
    const auto dir = FreshTestFolder("libs");
    std::string script;
    for (const char* ch = c.script; *ch; ++ch) {
        if (*ch == ';')
            script += '\n';
        else if (*ch == '@')
            script += dir.string();  // the test's folder
        else
            script += *ch;
    }
    std::ofstream(dir / "run.txt") << script << "\n";
    const auto r = RunCommand("LD_DEBUG=files SDL_AUDIODRIVER=dummy " +
                              GameCommand(dir / "data", "--headless --seed 1 --script " + (dir / "run.txt").string()));
    ASSERT_EQ(r.status, 0) << r.output;
    auto opened = [&](const std::string& lib) { return r.output.find("file=" + lib) != std::string::npos; };
    for (const char* lib : c.opened) EXPECT_TRUE(opened(lib)) << lib << " was not opened";
    for (const char* lib : c.unopened) EXPECT_FALSE(opened(lib)) << lib << " was opened";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, OpenedLibraries,
    ::testing::Values(
        // The first frame waits for none of them: the country lookup starts once the start-up is over.
        OpenedCase{"FirstFrame", "wait 0.01;quit", {}, {"libSDL2", "libcurl", "libfontconfig"}},
        OpenedCase{"ALookupOnceTheStartUpIsOver", "wait 0.5;quit", {"libcurl"}, {"libSDL2", "libfontconfig"}},
        // A screenshot draws text and writes a PNG; a headless run never opens the sound library. The fonts are
        // found at their packaged path, without fontconfig.
        OpenedCase{"AScreenshot",
                   "wait 0.5;screenshot @/shot.png;quit",
                   {"libSDL2-2.0", "libSDL2_ttf", "libSDL2_image"},
                   {"libSDL2_mixer", "libfontconfig"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A library that cannot be opened: its callers report it and go on, or the program ends with one line.
class MissingLibrary : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(MissingLibrary, LoadSaysWhichFileAndWhy) {
    EXPECT_EXIT(
        {
            lazy::UseFileForTest(lazy::Library::Curl, "libzumlo-missing.so.0");
            std::string error;
            const bool loaded = lazy::Load(lazy::Library::Curl, &error);
            std::fprintf(stderr, "[%d %s]", loaded, error.c_str());
            std::exit(loaded ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "\\[0 cannot open libzumlo-missing.so.0: .*\\]");
}

TEST_F(MissingLibrary, AGetWithoutLibcurlIsANetworkError) {
    EXPECT_EXIT(
        {
            lazy::UseFileForTest(lazy::Library::Curl, "libzumlo-missing.so.0");
            net::Http::SetLocalOnly(false);
            auto req = net::HttpRequest::Get("http://127.0.0.1:9/json", 1);
            net::Http::Poll();
            const auto& resp = req->response();
            std::fprintf(stderr, "[%d %d %s]", req->isDone(), resp.networkError, resp.error.c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "\\[1 1 .*cannot open libzumlo-missing.so.0.*\\]");
}

TEST_F(MissingLibrary, AMissingFunctionEndsTheRunWithOneLine) {
    EXPECT_EXIT(lazy::Function(lazy::Library::Sdl, "SDL_NoSuchFunction"), ::testing::ExitedWithCode(2),
                "zumlo: libSDL2-2.0.so.0 has no SDL_NoSuchFunction");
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
