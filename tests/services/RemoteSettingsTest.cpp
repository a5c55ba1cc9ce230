/*
 * Fetches remote settings over HTTP and from files, and checks that a good source replaces the
 * held values while a failed one leaves them. The fixture records completion events, and its Fetch
 * polls by hand until one more has arrived. Values, log and event are static and shared between
 * tests, so the fixture resets the service before and after each test.
 */
#include "ServicesFixture.h"

#include <sys/stat.h>

#include "platform/device/Application.h"
#include "platform/services/RemoteSettings.h"
#include "platform/storage/Files.h"

namespace zumlo::testing {
namespace {

// The arguments of one completion event in the order they arrive; response is 0 when the
// connection was refused.
struct Completion {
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
        // The handler holds a pointer to this fixture, so it must be removed before the fixture
        // goes away.
        RemoteSettings::Completed.Unsubscribe(token);
        RemoteSettings::Reset();
    }
    void Fetch(const std::string& url) {
        // Counting from the present size keeps earlier completions from ending the wait, and the
        // check below demands exactly one more.
        const size_t before = done.size();
        RemoteSettings::Fetch(url, 2);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (done.size() == before && std::chrono::steady_clock::now() < until) {
            // The first call moves the transfers on and the second lets the service take up the
            // result, so the loop needs both.
            net::Http::Poll();
            RemoteSettings::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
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
    // The default passed in is 3, so 2 can only have come from the reply.
    EXPECT_EQ(RemoteSettings::GetInt("AdsIntervalCount", 3), 2);
    EXPECT_FALSE(RemoteSettings::GetBool("IsBanner", true));

    {
        // The body is readable and would set 9, so the status alone rejects it. The country lookup
        // differs here: it reads the body of an error reply.
        LocalServer server({500, R"({"AdsIntervalCount":9})"});
        Fetch(server.url());
    }
    EXPECT_FALSE(done.back().reached);
    EXPECT_EQ(done.back().response, 500);
    EXPECT_EQ(CountLog("Remote settings: HTTP status 500; keeping the values held"), 1);
    {
        LocalServer server({200, "IsAds=false"});
        Fetch(server.url());
    }
    EXPECT_FALSE(done.back().reached);
    // Just the beginning is compared, because the server's port changes from run to run.
    EXPECT_TRUE(LogStartsWith("Remote settings from http://127.0.0.1:"));
    Fetch(RefusedUrl());
    EXPECT_FALSE(done.back().reached);
    EXPECT_EQ(done.back().response, 0);
    // After an error status, a body that is not JSON and a refused connection, the first reply's
    // value still stands.
    EXPECT_EQ(RemoteSettings::GetInt("AdsIntervalCount", 3), 2);
}

TEST_F(RemoteOverHttp, ValuesOfTheWrongKindAnswerTheDefault) {
    // Four values are unusable: a number and a text where a yes or no belongs, 3000000000, which
    // exceeds the 32-bit maximum of 2147483647, and null. The negative -30 is a proper whole
    // number and is handed on.
    ASSERT_TRUE(RemoteSettings::Apply(
        R"({"IsAds":1,"IsBanner":"false","AdsIntervalCount":3000000000,"AdsIntervalTime":-30,"RateFrequency":null})",
        "t"));
    EXPECT_TRUE(RemoteSettings::GetBool("IsAds", true));
    EXPECT_TRUE(RemoteSettings::GetBool("IsBanner", true));
    EXPECT_EQ(RemoteSettings::GetInt("AdsIntervalCount", 3), 3);
    EXPECT_EQ(RemoteSettings::GetInt("AdsIntervalTime", -1), -30);
    EXPECT_EQ(RemoteSettings::GetInt("RateFrequency", 4), 4);
    // One line for each of the four refused values and none for -30.
    EXPECT_EQ(Log::Lines().size(), 4u);
}


TEST_F(RemoteOverHttp, ADeeplyNestedReplyKeepsTheValuesHeld) {
    ASSERT_TRUE(RemoteSettings::Apply(R"({"AdsIntervalCount":2})", "before"));
    {
        LocalServer server({200, "{\"AdsIntervalCount\":" + std::string(50000, '[') + std::string(50000, ']') + "}"});
        Fetch(server.url());
        EXPECT_FALSE(done.back().reached);
        // Checked inside the block because the expected line contains the address of the server
        // that lives there.
        EXPECT_EQ(CountLog("Remote settings from " + server.url() +
                           " are nested more than 64 levels deep; keeping the values held"),
                  1);
    }
    EXPECT_EQ(RemoteSettings::GetInt("AdsIntervalCount", 3), 2);
}

// remote_settings.json in the data folder, damaged in each way a file can be: the values held stay, and the file
// is kept aside so that the next start reads cleanly. A file elsewhere is left where it is.
TEST_F(RemoteOverHttp, ADamagedFileIsKeptAsideAndTheValuesHeldStay) {
    const std::string dir = MakeTempDir(), savedPath = Application::persistentDataPath;
    // The data folder is static state, so the old path is saved above and put back at the end for
    // later tests.
    Application::persistentDataPath = dir;
    const std::string file = dir + "/remote_settings.json";
    // The pipe and device cases need the kind of file checked before reading: opening a pipe
    // nobody writes to blocks, and the device has no end.
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string why;
    } cases[] = {
        {"deep",
         [&] { WriteFile(file, "{\"IsAds\":" + std::string(50000, '[') + std::string(50000, ']') + "}"); },
         "nested more than 64 levels deep"},
        {"oversized",
         [&] { WriteFile(file, "{\"IsAds\":false" + std::string(Files::kMaxDataFileBytes, ' ') + "}"); },
         "it is larger than 1048576 bytes"},
        {"device", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "it is a device, not a file"},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "it is a pipe, not a file"},
        {"not an object", [&] { WriteFile(file, "IsAds=false"); }, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file + ".damaged");
        // The held value is true, the oversized file says false and the default asked for below is
        // false, so a true answer can only be the held one.
        ASSERT_TRUE(RemoteSettings::Apply(R"({"IsAds":true})", "before"));
        c.make();
        Log::Clear();
        // A bare name is looked up in the data folder, where the damaged file was just made.
        Fetch("remote_settings.json");
        EXPECT_FALSE(done.back().reached);
        EXPECT_TRUE(RemoteSettings::GetBool("IsAds", false));
        EXPECT_EQ(Log::Lines(), std::vector<std::string>{"Remote settings file " + file + " is damaged (" + c.why +
                                                         "); keeping the values held, kept as " + file + ".damaged"});
        // The link itself is examined, not its target, so the device case also proves that the
        // name is free again.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
    }
    // A second temporary folder, outside the data folder, so this damaged file must stay in place.
    const std::string elsewhere = MakeTempDir() + "/settings.json";
    WriteFile(elsewhere, "[1]");
    Fetch(elsewhere);
    EXPECT_FALSE(done.back().reached);
    EXPECT_TRUE(std::filesystem::exists(elsewhere));
    Application::persistentDataPath = savedPath;
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(std::filesystem::path(elsewhere).parent_path());
}

}  // namespace
}  // namespace zumlo::testing
