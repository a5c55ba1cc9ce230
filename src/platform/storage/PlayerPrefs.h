#pragma once
#include <map>
#include <string>

namespace zumlo {

// Integer preferences with a default on read, kept in one small file that is replaced whole on every write.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);

    // Engine: where the file lives. A damaged file gives every key its default; it is kept aside.
    static void Open(const std::string& filePath);
    static void OpenInMemory();
    static const std::string& path() { return path_; }
    // Parses the file's text; false (and `error`) when it is not a valid preference file.
    static bool Parse(const std::string& text, std::map<std::string, int>& out, std::string* error);

private:
    static void save();
    static inline std::map<std::string, int> values_;
    static inline std::string path_;
};

}  // namespace zumlo
