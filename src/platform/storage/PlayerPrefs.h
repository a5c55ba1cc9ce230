#pragma once
#include <map>
#include <string>
#include <vector>

namespace zumlo {

// Integer preferences with a default on read, kept in one small file that is replaced whole on every write.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);

    // Engine: where the file lives. A file that is not a JSON object gives every key its default and is kept
    // aside; a single value that is not a 32-bit integer gives only its key the default. A file that is there
    // but cannot be read is never replaced: the run keeps its preferences in memory only.
    static void Open(const std::string& filePath);
    static void OpenInMemory();
    static const std::string& path() { return path_; }
    // Whether changes reach the file in this run.
    static bool saving() { return !path_.empty() && saving_; }

    // Holds the file's writes until the outermost batch ends: values that belong together (a protected value
    // and its digest, a move's statistics) are written once, together.
    class Batch {
    public:
        Batch() { ++batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // A stored value that cannot be read as a 32-bit integer.
    struct BadValue {
        std::string key;
        std::string json;  // the value as it stands in the file
    };
    // Parses the file's text: false (and `error`) when it is not a JSON object. Otherwise every 32-bit
    // integer value goes to `out` and every other value to `bad`.
    static bool Parse(const std::string& text, std::map<std::string, int>& out, std::string* error,
                      std::vector<BadValue>* bad = nullptr);

private:
    static void save();
    static inline std::map<std::string, int> values_;
    // Values that could not be read, written back as they were until the game sets their key.
    static inline std::map<std::string, std::string> unreadValues_;
    static inline std::string path_;
    static inline bool saving_ = true;
    static inline int batchDepth_ = 0;
    static inline bool batchPending_ = false;  // a write held by the open batch
};

}  // namespace zumlo
