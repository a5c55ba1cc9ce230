#pragma once
#include <string>
#include <vector>

namespace zumlo {

// Integer preferences that carry a digest: HMAC-SHA256 over the value's type, key and value, with a private
// key. The value sits in the preference store under its key, the digest beside it; a value whose digest
// does not match reads as the default and writes one log line.
//
// The key is never part of the program. It comes from the environment variable ZUMLO_SECURE_PREFS_KEY
// (hex, at least 16 bytes) when set, otherwise from a key file of this installation in the persistent data
// folder (secure_prefs.key, 32 random bytes made on first use, readable by the owner only). Without a usable
// key nothing is written and every read gives the default.
class SecurePrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static bool HasKey(const std::string& key);

    static std::string DigestKeyFor(const std::string& key);  // where the digest of `key` is kept
    static std::string KeyFilePath();

    // Tests and tools: use this key (raw bytes) instead of the configured one; empty = configured again.
    static void SetKeyForTests(const std::vector<unsigned char>& key);

private:
    static bool key(std::vector<unsigned char>& out);
};

}  // namespace zumlo
