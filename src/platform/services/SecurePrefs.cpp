/*
 * Stores an integer together with part of an HMAC over it, split into further integers, and
 * recomputes that HMAC on every read. SetInt and GetInt both get the secret from key() and pass it
 * to Digest, so the two sides agree only while the key, the hashed message, the word packing and
 * the word names stay the same. Changing one of these makes values already stored read as the
 * default. The test key and the cached file key are shared by all calls and have no lock.
 */
#include "platform/services/SecurePrefs.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/md.h>

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"

namespace zumlo {

namespace {

// At most 8, since Digest takes four bytes per word from a 32-byte HMAC. Raising it leaves values
// stored earlier without their extra words, so they read as the default.
constexpr int kDigestWords = 4;  // 128 bits of the HMAC-SHA256, kept as four integers
constexpr size_t kKeyBytes = 32;
// Applies to the environment key and the file key alike; a test key is not measured.
constexpr size_t kMinKeyBytes = 16;

std::vector<unsigned char> testKey;
std::vector<unsigned char> cachedKey;
// The cached key counts only for this path, so a change of the data folder leads to that folder's
// own key.
std::string cachedKeyPath;

// Whitespace is dropped first, so the newline that ends the key file does no harm. "4f 0A" gives
// the bytes 79 and 10. Empty text, an odd number of digits or any other character fails; out may
// then hold the bytes decoded so far, so callers must not use it.
bool FromHex(const std::string& text, std::vector<unsigned char>& out) {
    std::string t;
    // The cast is needed because isspace is undefined for a negative char.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) t += c;
    if (t.empty() || t.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < t.size(); i += 2) {
        auto nib = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int hi = nib(t[i]), lo = nib(t[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

std::string ToHex(const std::vector<unsigned char>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// The digest binds the type, the key and the value, so a value copied under another key also fails.
bool Digest(const std::vector<unsigned char>& secret, const std::string& key, int value, int out[kDigestWords]) {
    // The zero bytes keep the parts apart: without them key "a" with value 12 and key "a1" with
    // value 2 would both end in "a12" and share a digest.
    std::string message = "int";
    message += '\0';
    message += key;
    message += '\0';
    message += std::to_string(value);
    unsigned char mac[32];
    const mbedtls_md_info_t* sha256 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
    if (!sha256 || mbedtls_md_hmac(sha256, secret.data(), secret.size(),
                                   reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac) != 0)
        return false;
    for (int i = 0; i < kDigestWords; ++i) {
        // Packed high byte first whatever the machine's byte order: the bytes 0, 0, 1, 2 give 258.
        uint32_t w = (uint32_t(mac[4 * i]) << 24) | (uint32_t(mac[4 * i + 1]) << 16) | (uint32_t(mac[4 * i + 2]) << 8) |
                     uint32_t(mac[4 * i + 3]);
        // Copies the bit pattern, so a word above 2147483647 simply becomes a negative int.
        std::memcpy(&out[i], &w, sizeof w);
    }
    return true;
}

// The system's entropy source through a DRBG, so a weak or failing source is reported rather than used.
bool RandomBytes(std::vector<unsigned char>& out) {
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&drbg);
    static const unsigned char personal[] = "zumlo secure prefs";
    // The outcome is kept in ok rather than returned at once, so both contexts are freed on
    // failure too. The size less one leaves out the string's closing zero.
    const bool ok = mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy, personal, sizeof personal - 1) == 0 &&
                    mbedtls_ctr_drbg_random(&drbg, out.data(), out.size()) == 0;
    mbedtls_ctr_drbg_free(&drbg);
    mbedtls_entropy_free(&entropy);
    return ok;
}

// Compares digests in time that does not depend on where they differ.
bool SameWords(const int* a, const int* b, size_t bytes) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    unsigned char diff = 0;
    for (size_t i = 0; i < bytes; ++i) diff |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diff == 0;
}

// Word 2 of "coins" is kept under "coins.hmac2".
std::string WordKey(const std::string& key, int i) { return SecurePrefs::DigestKeyFor(key) + std::to_string(i); }

}  // namespace

std::string SecurePrefs::DigestKeyFor(const std::string& key) { return key + ".hmac"; }
std::string SecurePrefs::KeyFilePath() { return Application::persistentDataPath + "/secure_prefs.key"; }

void SecurePrefs::SetKeyForTests(const std::vector<unsigned char>& k) {
    // The cache is emptied as well, so that after going back to an empty test key the key file is
    // read afresh.
    testKey = k;
    cachedKey.clear();
    cachedKeyPath.clear();
}

// Tries the test key, the environment, the cache, the key file and at last a new key. On true out
// holds the key, on false it is empty.
bool SecurePrefs::key(std::vector<unsigned char>& out) {
    if (!testKey.empty()) {
        out = testKey;
        return true;
    }
    // An empty variable counts as unset. A malformed one ends the search instead of falling back
    // to the file, because digests made with a different key would not match.
    if (const char* env = std::getenv("ZUMLO_SECURE_PREFS_KEY"); env && *env) {
        if (FromHex(env, out) && out.size() >= kMinKeyBytes) return true;
        Log::Warn(
            "secure prefs: ZUMLO_SECURE_PREFS_KEY is not a hex key of at least 16 bytes; protected values are off");
        out.clear();
        return false;
    }
    const std::string path = KeyFilePath();
    if (!cachedKey.empty() && cachedKeyPath == path) {
        out = cachedKey;
        return true;
    }
    const Files::ReadResult file = Files::ReadCapped(path, 4096);
    if (file.status == Files::ReadResult::Status::Unreadable) {
        // Making a new key would write over the one every stored digest was made with.
        Log::Warn("secure prefs: key file " + path + " cannot be read (" + file.error + "); protected values are off");
        out.clear();
        return false;
    }
    if (file.status != Files::ReadResult::Status::Missing) {
        if (file.status == Files::ReadResult::Status::Ok && FromHex(file.text, out) && out.size() >= kMinKeyBytes) {
            cachedKey = out;
            cachedKeyPath = path;
            return true;
        }
        // Moved away before the new key is written to the same path. Values stored under the old
        // key then fail their check and read as the default until they are set again.
        const std::string aside = Files::KeepAside(path, "damaged");
        Log::Warn("secure prefs: key file " + path + " is damaged" +
                  (file.error.empty() ? "" : " (" + file.error + ")") + (aside.empty() ? "" : ", kept as " + aside) +
                  "; a new key is made");
    }
    // Sized first, because RandomBytes fills as many bytes as out already has.
    out.assign(kKeyBytes, 0);
    if (!RandomBytes(out)) {
        Log::Warn("secure prefs: no random source for a new key; protected values are off");
        out.clear();
        return false;
    }
    std::string error;
    if (!Files::WriteAtomic(path, ToHex(out) + "\n", &error)) {
        Log::Warn("secure prefs: cannot write the key file " + path + ": " + error + "; protected values are off");
        out.clear();
        return false;
    }
    // Cached only once the file is written: digests made with a key held in memory alone could not
    // be checked after a restart.
    cachedKey = out;
    cachedKeyPath = path;
    return true;
}

void SecurePrefs::SetInt(const std::string& k, int value) {
    std::vector<unsigned char> secret;
    int words[kDigestWords];
    // Both steps come before any write, so a failure leaves the earlier value and its digest as
    // they were.
    if (!key(secret) || !Digest(secret, k, value, words)) {
        Log::Write("secure prefs: " + k + " not stored (no key)");
        return;
    }
    // The value and its digest reach the file in one write: it never holds one without the other.
    PlayerPrefs::Batch together;
    for (int i = 0; i < kDigestWords; ++i) PlayerPrefs::SetInt(WordKey(k, i), words[i]);
    PlayerPrefs::SetInt(k, value);
}

int SecurePrefs::GetInt(const std::string& k, int defaultValue) {
    if (!PlayerPrefs::HasKey(k)) return defaultValue;
    const int value = PlayerPrefs::GetInt(k, defaultValue);
    std::vector<unsigned char> secret;
    int expected[kDigestWords];
    if (!key(secret) || !Digest(secret, k, value, expected)) return defaultValue;
    int stored[kDigestWords];
    bool complete = true;
    for (int i = 0; i < kDigestWords; ++i) {
        // Presence is tracked apart from the value, because a missing word is read as 0 and 0 is
        // also a possible digest word.
        complete = complete && PlayerPrefs::HasKey(WordKey(k, i));
        stored[i] = PlayerPrefs::GetInt(WordKey(k, i), 0);
    }
    if (!complete || !SameWords(stored, expected, sizeof stored)) {
        Log::Warn("secure prefs: " + k + " failed its integrity check; the default is used");
        return defaultValue;
    }
    return value;
}

// Tells only that a value is present; its digest is not checked, so GetInt may still answer the
// default.
bool SecurePrefs::HasKey(const std::string& k) { return PlayerPrefs::HasKey(k); }

}  // namespace zumlo
