// Outside JSON nested too deep: the shared parser's limit, and every reader of files and replies refusing such
// a document as damaged instead of crashing on it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/RemoteSettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/SavedGame.h"
#include "scene/SceneValues.h"
#include "services/GDPR.h"
#include "services/TobrekSettings.h"

namespace zumlo {
namespace {

// Arrays(2) is "[[]]": the innermost array is empty yet counts as a level, so Arrays(n) is exactly
// n levels and 2n characters.
std::string Arrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }
// Objects(2) is {"a":{"a":1}}. The number at the centre adds no level, so Objects(64) sits exactly
// on the limit.
std::string Objects(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "{\"a\":";
    return text + "1" + std::string(levels, '}');
}

TEST(JsonDepth, SixtyFourLevelsAreReadAndOneMoreIsRefused) {
    // Arrays and objects share one count: an object around Arrays(63) makes 64 levels and is read,
    // while around Arrays(64) it makes 65 and is refused.
    struct Case {
        std::string text;
        bool read;
        std::string error;
    } cases[] = {
        {Arrays(64), true, ""},
        {Objects(64), true, ""},
        {"{\"a\":" + Arrays(63) + "}", true, ""},
        {Arrays(65), false, "nested more than 64 levels deep"},
        {Objects(65), false, "nested more than 64 levels deep"},
        {"{\"a\":" + Arrays(64) + "}", false, "nested more than 64 levels deep"},
        {Arrays(50000), false, "nested more than 64 levels deep"},
        // Too deep whatever follows: the limit is met before the text turns out not to be JSON.
        {Arrays(100) + "garbage", false, "nested more than 64 levels deep"},
        {"[1, 2", false, "not JSON"},
        {"", false, "not JSON"},
    };
    for (const Case& c : cases) {
        // The trace is cut to 80 characters because the deepest text here is 100,000 characters
        // long.
        SCOPED_TRACE(c.text.substr(0, 80));
        std::string error;
        const nlohmann::json doc = Json::Parse(c.text, &error);
        // Refusal shows as a discarded value, not an exception, and the error text must stay empty
        // when the document is read.
        EXPECT_EQ(!doc.is_discarded(), c.read);
        EXPECT_EQ(error, c.error);
        // Accepted documents must equal what the library reads by itself. Its parse throws on
        // malformed text, so the refused cases cannot go through it.
        if (c.read) EXPECT_EQ(doc, nlohmann::json::parse(c.text));
    }
}

TEST(JsonDepth, AnObjectIsAskedForByName) {
    // Broken text and sound JSON of another kind get the same message: "{" and "7" are both "not a
    // JSON object". Only excess depth keeps its own wording.
    struct Case {
        std::string text, error;
    } cases[] = {
        {"{\"k\":[1]}", ""},
        {"[1]", "not a JSON object"},
        {"7", "not a JSON object"},
        {"{", "not a JSON object"},
        {"{\"k\":" + Arrays(64) + "}", "nested more than 64 levels deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        std::string error;
        const nlohmann::json doc = Json::ParseObject(c.text, &error);
        EXPECT_EQ(doc.is_object(), c.error.empty());
        // A refused document comes back discarded even when its text was valid JSON, as with 7, so
        // the caller gets no value of the wrong kind.
        EXPECT_EQ(doc.is_discarded(), !c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

// A value 50,000 levels deep (100 KB) under a key each reader looks at: read as it is, printed for the log or
// compared, it used to overflow the stack.
TEST(JsonDepth, EveryReaderTakesADeepDocumentForDamaged) {
    const std::string deep = Arrays(50000);
    struct Case {
        const char* reader;
        std::function<bool()> refused;  // the reader refused the document (and did not crash)
        std::string logged;             // "" = the reader logs nothing of its own
    } cases[] = {
        {"preferences",
         [&] {
             std::map<std::string, int> out;
             std::string error;
             const bool ok = PlayerPrefs::Parse("{\"BestScore\":" + deep + "}", out, &error);
             return !ok && error == "nested more than 64 levels deep";
         },
         ""},
        {"saved game",
         [&] {
             std::string error;
             const bool ok = SavedGame::FromJson("{\"Score\":" + deep + "}", 6, &error).has_value();
             return !ok && error == "the text is nested more than 64 levels deep";
         },
         ""},
        {"remote settings",
         [&] {
             // Starting from no held settings means HasKey can find "IsAds" only if this Apply
             // stored it.
             RemoteSettings::Reset();
             const bool ok = RemoteSettings::Apply("{\"IsAds\":" + deep + "}", "test");
             return !ok && !RemoteSettings::HasKey("IsAds");
         },
         "Remote settings from test are nested more than 64 levels deep; keeping the values held"},
        {"ad network",
         [&] {
             const auto s = ads::NetworkSettings::Parse("{\"initLatency\":" + deep + "}", "test");
             // Parse returns settings with no failure flag, so refusal is seen as the default
             // latency. Comparing with a default-constructed object keeps the number out of the
             // test.
             return s.initLatency == ads::NetworkSettings{}.initLatency;
         },
         "Ad network settings test are nested more than 64 levels deep; using the defaults"},
        {"settings asset",
         [&] {
             const auto s = TobrekSettings::Parse("{\"PrivacyPolicyURL\":" + deep + "}", "test");
             return s->PrivacyPolicyURL == TobrekSettings{}.PrivacyPolicyURL;
         },
         "TobrekSettings asset test is damaged (nested more than 64 levels deep); using the built-in settings"},
        {"country lookup",
         [&] {
             const std::string reply = "{\"countryCode\":" + deep + "}";
             std::string problem;
             // The size is the 100,000 brackets plus 16 characters for the key, its quotes, the
             // colon and the outer braces. The log gets this summary in place of the reply.
             return GDPR::CountryCodeOf(reply, &problem).empty() &&
                    problem == "the reply is nested more than 64 levels deep" &&
                    GDPR::ReplyForLog(reply) == "(100016 bytes that are nested more than 64 levels deep)";
         },
         ""},
        {"scene values",
         [&] {
             SceneValues values;
             values.LoadSection("board", "{\"cellSize\":" + deep + "}");
             // A refused section leaves nothing under "cellSize", so the 3.0f passed in comes
             // back.
             return values.Float("board", "cellSize", 3.0f, 0.0f, 10.0f) == 3.0f;
         },
         "scene values: board.json is nested more than 64 levels deep; using built-in values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        // The log is shared by all readers. Clearing it here stops a line from an earlier reader
        // satisfying this one's check.
        Log::Clear();
        EXPECT_TRUE(c.refused());
        if (!c.logged.empty()) EXPECT_TRUE(Log::Contains(c.logged)) << ::testing::PrintToString(Log::Lines());
    }
    // Settings and log outlive the test, so both are emptied for whichever test runs next.
    RemoteSettings::Reset();
    Log::Clear();
}

}  // namespace
}  // namespace zumlo
