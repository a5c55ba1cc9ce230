/*
 * Exercises integers that SecurePrefs stores in PlayerPrefs together with a keyed digest, split
 * into four integer entries named by DigestKeyFor plus the word's index. The tests write through
 * SecurePrefs, alter the raw entries through PlayerPrefs, and read back to see whether the value
 * or the caller's default comes out. The key is shared state set by the test hook, the environment
 * or a key file, so the tests put back what they changed.
 */
#include <sys/stat.h>

#include <functional>
#include "EngagementFixture.h"

#include "platform/services/SecurePrefs.h"
#include "platform/storage/Files.h"

namespace zumlo::testing {
namespace {

class SecurePrefsTest : public DeviceTest {
protected:
    // The key set for tests is static, so without this it would outlive the test and hide the
    // environment and file keys.
    ~SecurePrefsTest() override { SecurePrefs::SetKeyForTests({}); }
};

TEST_F(SecurePrefsTest, AValueReadsBackAndATamperedOneGivesTheDefaultWithOneLine) {
    SecurePrefs::SetKeyForTests(std::vector<unsigned char>(32, 1));
    SecurePrefs::SetInt("Quillrun_100", 1);
    EXPECT_EQ(SecurePrefs::GetInt("Quillrun_100", 0), 1);
    EXPECT_TRUE(Log::Lines().empty());

    struct Case {
        const char* what;
        std::function<void()> tamper;
    };
    const std::vector<Case> cases = {
        {"value edited", [] { PlayerPrefs::SetInt("Quillrun_100", 2); }},
        {"digest edited", [] { PlayerPrefs::SetInt(SecurePrefs::DigestKeyFor("Quillrun_100") + "0", 12345); }},
        {"value without digest",
         [] {
             PlayerPrefs::SetInt("Quillrun_100", 1);
             PlayerPrefs::OpenInMemory();
             PlayerPrefs::SetInt("Quillrun_100", 1);
         }},
    };
    for (auto& c : cases) {
        // Each case starts from a freshly written value and digest, so damage from the case before
        // cannot count. The log is cleared afterwards to leave just the line of the read.
        SecurePrefs::SetInt("Quillrun_100", 1);
        Log::Clear();
        c.tamper();
        // -7 is neither the stored 1 nor the edited 2, so getting it proves that the default was
        // returned.
        EXPECT_EQ(SecurePrefs::GetInt("Quillrun_100", -7), -7) << c.what;
        EXPECT_EQ(Log::Lines().size(), 1u) << c.what;
    }
}

// Digests written by earlier builds must still verify: the words are HMAC-SHA256 itself (computed apart from
// the game), not whatever the crypto library of the day makes of it.
TEST_F(SecurePrefsTest, TheDigestWordsAreTheFirst128BitsOfTheHmacSha256) {
    SecurePrefs::SetKeyForTests(std::vector<unsigned char>(32, 1));
    SecurePrefs::SetInt("Quillrun_100", 1);
    // Four signed 32-bit words make 128 bits. A word with its top bit set reads as negative:
    // -1866020110 is 2428947186 unsigned.
    const int expected[4] = {1281508514, -1866020110, -1593144008, -298132134};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PlayerPrefs::GetInt(SecurePrefs::DigestKeyFor("Quillrun_100") + std::to_string(i), 0), expected[i])
            << "word " << i;
}

TEST_F(SecurePrefsTest, ADigestDoesNotCarryOverToAnotherKeyOrAnotherPrivateKey) {
    SecurePrefs::SetKeyForTests(std::vector<unsigned char>(32, 1));
    SecurePrefs::SetInt("Quillrun_10", 1);
    // Copy value and digest words under another achievement.
    PlayerPrefs::SetInt("Quillrun_1000", 1);
    for (int i = 0; i < 4; ++i) {
        const std::string w = std::to_string(i);
        PlayerPrefs::SetInt(SecurePrefs::DigestKeyFor("Quillrun_1000") + w,
                            PlayerPrefs::GetInt(SecurePrefs::DigestKeyFor("Quillrun_10") + w, 0));
    }
    // Both entries hold 1 under the same private key, so only the entry's name can make the copied
    // digest fail.
    EXPECT_EQ(SecurePrefs::GetInt("Quillrun_1000", 0), 0);

    SecurePrefs::SetKeyForTests(std::vector<unsigned char>(32, 2));
    EXPECT_EQ(SecurePrefs::GetInt("Quillrun_10", 0), 0);
    EXPECT_EQ(SecurePrefs::GetInt("never_written", 5), 5);
}

TEST_F(SecurePrefsTest, WithoutAConfiguredKeyAnInstallationKeyIsMadeOnceAndKeptPrivate) {
    unsetenv("ZUMLO_SECURE_PREFS_KEY");
    SecurePrefs::SetInt("Played_10_Times", 1);
    ASSERT_TRUE(std::filesystem::exists(SecurePrefs::KeyFilePath()));
    struct stat st {};
    ASSERT_EQ(stat(SecurePrefs::KeyFilePath().c_str(), &st), 0);
    // The mask 077 covers the group and other permission bits: mode 0600 gives 0, while 0644 would
    // give 044.
    EXPECT_EQ(st.st_mode & 077, 0u);
    const auto key = Files::ReadAll(SecurePrefs::KeyFilePath());
    SecurePrefs::SetInt("Played_50_Times", 1);
    EXPECT_EQ(Files::ReadAll(SecurePrefs::KeyFilePath()), key);
    EXPECT_EQ(SecurePrefs::GetInt("Played_10_Times", 0), 1);

    // The environment's key wins; values made with the file's key then fail.
    setenv("ZUMLO_SECURE_PREFS_KEY", "00112233445566778899aabbccddeeff", 1);
    EXPECT_EQ(SecurePrefs::GetInt("Played_10_Times", 0), 0);
    SecurePrefs::SetInt("Played_10_Times", 1);
    EXPECT_EQ(SecurePrefs::GetInt("Played_10_Times", 0), 1);
    setenv("ZUMLO_SECURE_PREFS_KEY", "short", 1);
    Log::Clear();
    SecurePrefs::SetInt("Played_100_Times", 1);
    // An unusable environment key stops the write altogether; it does not fall back to the key
    // file.
    EXPECT_FALSE(PlayerPrefs::HasKey("Played_100_Times"));
    EXPECT_FALSE(Log::Lines().empty());
    unsetenv("ZUMLO_SECURE_PREFS_KEY");
}

}  // namespace
}  // namespace zumlo::testing
