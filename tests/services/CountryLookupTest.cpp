/*
 * Runs the consent screen's country lookup against a loopback server and checks the country it
 * settles on, the log lines and the resulting flag. There is no game loop here, so the fixture
 * builds a bare scene and Lookup alternates network polling with the screen's Update until the
 * screen is idle. Reply bodies are tried from one table. Refused, late, oversized and outside
 * requests have tests of their own and end at "GB", as an unreadable reply does. The last test
 * removes the screen while a transfer is still running.
 */
#include "ServicesFixture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"

namespace zumlo::testing {
namespace {

// The consent screen on its own, with the lookup driven by hand: poll the transfers, resume the routine.
class CountryLookup : public ::testing::Test {
protected:
    CountryLookup() {
        PlayerPrefs::OpenInMemory();
        Log::Clear();
        net::Http::SetLocalOnly(true);
        GameObject* o = scene.CreateObject("GDPR");
        gdpr = o->AddComponent<GDPR>();
        gdpr->GDPR_RequireCountryList = {"DE", "de", "FR"};
        // No case expects this value, so a lookup that ends without setting a country fails the
        // comparison.
        gdpr->CurrentCountry = "??";
    }

    // Runs the lookup to its end (real time for the loopback server).
    void Lookup(const std::string& url, float timeout = 5) {
        gdpr->lookupTimeout = timeout;
        gdpr->GetRequest(url);
        // The limit is longer than the default lookup timeout of 5 seconds, so a slow transfer is
        // ended by the lookup itself and this deadline just keeps a stuck test from hanging.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (gdpr->lookingUp() && std::chrono::steady_clock::now() < until) {
            net::Http::Poll();
            gdpr->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion needs a void function and leaves Lookup alone; the calling test still
        // goes on to its own checks.
        ASSERT_FALSE(gdpr->lookingUp());
    }

    Scene scene;
    // Borrowed from the scene's object, so it must not be used once that object has been
    // destroyed.
    GDPR* gdpr = nullptr;
};

// One server reply with the country and log line it must lead to. An empty problemLine also
// selects the success branch of the test.
struct ReplyCase {
    const char* name;
    LocalServer::Reply reply;
    std::string country;
    std::string problemLine;  // "" = the reply was read
};

class LookupReplies : public CountryLookup, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(LookupReplies, ValidatedAtTheEdge) {
    const ReplyCase& c = GetParam();
    LocalServer server(c.reply);
    Lookup(server.url());
    EXPECT_EQ(gdpr->CurrentCountry, c.country);
    // The expected text comes from the screen's own shortening function, so the table need not
    // repeat how a long or private body is cut.
    const std::string logged = GDPR::ReplyForLog(c.reply.body);
    EXPECT_EQ(CountLog("   " + logged), 1);
    EXPECT_EQ(CountLog("json:\nReceived: " + logged), 1);
    // The player's address and whereabouts never reach the log.
    for (const std::string& line : Log::Lines()) {
        // The "Good" and "NotJson" bodies contain both strings, so those two cases give this loop
        // its force.
        EXPECT_EQ(line.find("203.0.113.7"), std::string::npos) << line;
        EXPECT_EQ(line.find("Berlin"), std::string::npos) << line;
    }
    if (c.problemLine.empty()) {
        EXPECT_EQ(CountLog("Yupieeeee  ============ Got Country Code ==============  " + c.country), 1);
    } else {
        EXPECT_EQ(CountLog(c.problemLine), 1);
        EXPECT_FALSE(LogStartsWith("Yupieeeee"));
    }
    // Replies giving DE or FR expect True; US, the lower-case fr and the fallback GB expect False.
    const bool listed = c.country == "DE" || c.country == "FR";
    EXPECT_EQ(gdpr->isGDPRCountry, listed && c.country != "GB");
    EXPECT_EQ(CountLog(std::string(gdpr->isGDPRCountry ? "True" : "False") +
                       " =================================== " + c.country),
              1);
}

const std::string kGB = "; taking the player to be in GB";
INSTANTIATE_TEST_SUITE_P(
    Replies, LookupReplies,
    ::testing::Values(
        ReplyCase{"Good", {200, R"({"status":"success","country":"Germany","countryCode":"DE","city":"Berlin","query":"203.0.113.7"})"}, "DE", ""},
        ReplyCase{"Unlisted", {200, R"({"countryCode":"US"})"}, "US", ""},
        // Exact comparison: the listed "de" is not the reply's "DE", and the reply's "fr" is not the listed "FR".
        ReplyCase{"LowerCaseReply", {200, R"({"countryCode":"fr"})"}, "fr", ""},
        // An HTTP error status with a readable body is still read.
        ReplyCase{"ErrorStatusWithBody", {503, R"({"countryCode":"FR"})"}, "FR", ""},
        ReplyCase{"NotJson",
                  {200, "<html>rate limited for 203.0.113.7 in Berlin</html>", "text/html"},
                  "GB",
                  "Country lookup: the reply is not a JSON object" + kGB},
        ReplyCase{
            "JsonButNotAnObject", {200, R"(["DE"])"}, "GB", "Country lookup: the reply is not a JSON object" + kGB},
        // 200 KB, under the reply cap: cut for the log and read for the country, it used to overflow the stack.
        ReplyCase{"NestedTooDeep",
                  {200, "{\"countryCode\":" + std::string(100000, '[') + std::string(100000, ']') + "}"},
                  "GB",
                  "Country lookup: the reply is nested more than 64 levels deep" + kGB},
        ReplyCase{"MissingMember",
                  {200, R"({"status":"fail","message":"reserved range"})"},
                  "GB",
                  "Country lookup: the reply has no \"countryCode\"" + kGB},
        ReplyCase{"MemberNotText",
                  {200, R"({"countryCode":276})"},
                  "GB",
                  "Country lookup: \"countryCode\" is not a text" + kGB},
        ReplyCase{"MemberNotACode",
                  {200, R"({"countryCode":"Germany"})"},
                  "GB",
                  "Country lookup: \"countryCode\" is not a two-letter code" + kGB}),
    [](const ::testing::TestParamInfo<ReplyCase>& i) { return std::string(i.param.name); });

TEST_F(CountryLookup, ConnectionRefusedCountsAsGB) {
    Lookup(RefusedUrl());
    EXPECT_EQ(gdpr->CurrentCountry, "GB");
    // There is no body to show, so the line that would carry the reply is just its three leading
    // spaces.
    EXPECT_EQ(CountLog("   "), 1);
    EXPECT_TRUE(LogStartsWith("json: Error: "));
    EXPECT_FALSE(gdpr->isGDPRCountry);  // GB is not in this screen's list
}

TEST_F(CountryLookup, SlowReplyTimesOutAndCountsAsGB) {
    // The server waits 1.5 seconds against a timeout of 0.3. Its reply would give "DE", so "GB"
    // proves that the reply was not waited for.
    LocalServer server({200, R"({"countryCode":"DE"})", "application/json", 1500});
    Lookup(server.url(), 0.3f);
    EXPECT_EQ(gdpr->CurrentCountry, "GB");
    EXPECT_TRUE(LogStartsWith("json: Error: "));
}

TEST_F(CountryLookup, OversizedReplyCountsAsGB) {
    // The padding is 307200 bytes, above the cap of 262144. The body is valid JSON naming "DE", so
    // its size alone turns it down.
    LocalServer server({200, R"({"countryCode":"DE","pad":")" + std::string(300 * 1024, 'x') + "\"}"});
    Lookup(server.url());
    EXPECT_EQ(gdpr->CurrentCountry, "GB");
    EXPECT_EQ(CountLog("json: Error: reply larger than 262144 bytes"), 1);
}

TEST_F(CountryLookup, OutsideAddressesAreRefusedInLocalOnlyRuns) {
    Lookup("https://geo.zumlogames.com/json");
    EXPECT_EQ(gdpr->CurrentCountry, "GB");
    EXPECT_EQ(CountLog("json: Error: outside network switched off; not fetching geo.zumlogames.com"), 1);
}

TEST_F(CountryLookup, DestroyedScreenReleasesTheLookup) {
    // The delay keeps the transfer open while the screen is destroyed; an instant reply could
    // finish first and prove nothing.
    LocalServer server({200, R"({"countryCode":"DE"})", "application/json", 300});
    gdpr->GetRequest(server.url());
    ASSERT_EQ(net::Http::Active(), 1u);
    scene.Destroy(gdpr->gameObject());
    // The removal gets one frame to run before the transfer count and the static instance are
    // checked.
    scene.Frame();
    EXPECT_EQ(net::Http::Active(), 0u);
    EXPECT_EQ(GDPR::_instance, nullptr);
}

}  // namespace
}  // namespace zumlo::testing
