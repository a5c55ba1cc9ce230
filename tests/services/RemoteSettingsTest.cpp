/*
 * Checks how remote settings are fetched over HTTP from loopback servers and read back through
 * typed getters. Settings, log and HTTP mode are shared static state, so the fixture resets the
 * settings around each test and clears the log before it. Each completion lands in a list that the
 * tests inspect after every fetch.
 */
#include "ServicesFixture.h"

#include "platform/services/RemoteSettings.h"

namespace zumlo::testing {
namespace {

struct Completion {
    // `reached` means usable settings arrived, not that a server answered: a 500 reply leaves it
    // false.
    bool reached, changed;
    int response;
};

// The remote-settings service over HTTP, driven by hand.
class RemoteOverHttp : public ::testing::Test {
protected:
    RemoteOverHttp() {
        net::Http::SetLocalOnly(true);
        RemoteSettings::Reset();
        Log::Clear();
        token = RemoteSettings::Completed.Subscribe([this](bool r, bool c, int s) { done.push_back({r, c, s}); });
    }
    ~RemoteOverHttp() override {
        // The handler captures this fixture and writes to `done`, so it must go before the members
        // are destroyed.
        RemoteSettings::Completed.Unsubscribe(token);
        RemoteSettings::Reset();
    }
    // Polls by hand for up to five seconds until a completion is recorded.
    void Fetch(const std::string& url) {
        const size_t before = done.size();
        RemoteSettings::Fetch(url, 2);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (done.size() == before && std::chrono::steady_clock::now() < until) {
            net::Http::Poll();
            RemoteSettings::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Fails on a timeout, and also if one fetch completes twice.
        ASSERT_EQ(done.size(), before + 1);
    }
    std::vector<Completion> done;
    int token = 0;
};

TEST_F(RemoteOverHttp, GoodReplyReplacesTheValuesAndABadOneKeepsThem) {
    {
        LocalServer server({200, R"({"AdsIntervalCount":2,"IsBanner":false})"});
        Fetch(server.url());
    }
    EXPECT_TRUE(done.back().reached);
    EXPECT_TRUE(done.back().changed);
    EXPECT_EQ(done.back().response, 200);
    EXPECT_EQ(RemoteSettings::GetInt("AdsIntervalCount", 3), 2);
    EXPECT_FALSE(RemoteSettings::GetBool("IsBanner", true));

    {
        LocalServer server({500, R"({"AdsIntervalCount":9})"});
        Fetch(server.url());
    }
    EXPECT_FALSE(done.back().reached);
    EXPECT_EQ(done.back().response, 500);
    EXPECT_EQ(CountLog("Remote settings: HTTP status 500; keeping the values held"), 1);
    {
        // Status 200 with a body that isn't JSON still counts as a failed fetch.
        LocalServer server({200, "IsAds=false"});
        Fetch(server.url());
    }
    EXPECT_FALSE(done.back().reached);
    EXPECT_TRUE(LogStartsWith("Remote settings from http://127.0.0.1:"));
    Fetch(RefusedUrl());
    EXPECT_FALSE(done.back().reached);
    EXPECT_EQ(done.back().response, 0);
    // Still 2 from the first reply: neither the 9 sent with status 500 nor the default 3.
    EXPECT_EQ(RemoteSettings::GetInt("AdsIntervalCount", 3), 2);
}

TEST_F(RemoteOverHttp, ValuesOfTheWrongKindAnswerTheDefault) {
    ASSERT_TRUE(RemoteSettings::Apply(
        R"({"IsAds":1,"IsBanner":"false","AdsIntervalCount":3000000000,"AdsIntervalTime":-30,"RateFrequency":null})",
        "t"));
    EXPECT_TRUE(RemoteSettings::GetBool("IsAds", true));
    EXPECT_TRUE(RemoteSettings::GetBool("IsBanner", true));
    // 3000000000 exceeds the 32-bit maximum of 2147483647, so the default comes back.
    EXPECT_EQ(RemoteSettings::GetInt("AdsIntervalCount", 3), 3);
    EXPECT_EQ(RemoteSettings::GetInt("AdsIntervalTime", -1), -30);
    EXPECT_EQ(RemoteSettings::GetInt("RateFrequency", 4), 4);
    // One line per refused value; -30 is accepted. For `IsAds` this count is the real proof, since
    // 1 read as true would equal the default.
    EXPECT_EQ(Log::Lines().size(), 4u);
}

}  // namespace
}  // namespace zumlo::testing
