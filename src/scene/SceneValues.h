#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/ui/Curve.h"

namespace zumlo {

// The values a designer tunes (sizes, colours, weights, curves), read from resources/scene/<section>.json.
// Every read is validated: a missing file, a missing key or a value of the wrong kind or out of range logs
// one line and gives the built-in default.
class SceneValues {
public:
    void LoadDirectory(const std::string& dir);
    void LoadSection(const std::string& section, const std::string& jsonText);  // tests

    float Float(const std::string& section, const std::string& key, float def, float min, float max) const;
    int Int(const std::string& section, const std::string& key, int def, int min, int max) const;
    std::string String(const std::string& section, const std::string& key, const std::string& def) const;
    // "#rrggbb" or "#rrggbbaa".
    Color32 Colour(const std::string& section, const std::string& key, Color32 def) const;
    std::vector<Color32> Colours(const std::string& section, const std::string& key, const std::vector<Color32>& def,
                                 size_t minCount) const;
    std::vector<float> Floats(const std::string& section, const std::string& key, const std::vector<float>& def,
                              size_t count, float min, float max) const;
    Curve CurveNamed(const std::string& section, const std::string& key, Curve def) const;

    static bool ParseColour(const std::string& text, Color32& out);
    static std::string FormatColour(Color32 c);

    // Every read so far: whether the loaded files hold the key, and whether the value given back equals the
    // built-in default. A test holds the shipped files and the defaults to one truth with it.
    struct Read {
        std::string section, key;
        bool found;
        bool sameAsDefault;
        nlohmann::json builtIn;  // the default as the file would spell it (null for a curve)
    };
    const std::vector<Read>& reads() const { return reads_; }

private:
    static nlohmann::json Spelt(float v) { return v; }
    static nlohmann::json Spelt(int v) { return v; }
    static nlohmann::json Spelt(const std::string& v) { return v; }
    static nlohmann::json Spelt(Color32 c) { return FormatColour(c); }
    static nlohmann::json Spelt(Curve) { return nullptr; }
    static nlohmann::json Spelt(const std::vector<float>& v) { return v; }
    static nlohmann::json Spelt(const std::vector<Color32>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (Color32 c : v) out.push_back(FormatColour(c));
        return out;
    }
    template <class T>
    T noted(const std::string& section, const std::string& key, const T& def, T value) const {
        reads_.push_back({section, key, find(section, key) != nullptr, value == def, Spelt(def)});
        return value;
    }
    float readFloat(const std::string& section, const std::string& key, float def, float min, float max) const;
    int readInt(const std::string& section, const std::string& key, int def, int min, int max) const;
    std::string readString(const std::string& section, const std::string& key, const std::string& def) const;
    Color32 readColour(const std::string& section, const std::string& key, Color32 def) const;
    std::vector<Color32> readColours(const std::string& section, const std::string& key,
                                     const std::vector<Color32>& def, size_t minCount) const;
    std::vector<float> readFloats(const std::string& section, const std::string& key, const std::vector<float>& def,
                                  size_t count, float min, float max) const;
    Curve readCurve(const std::string& section, const std::string& key, Curve def) const;
    const nlohmann::json* find(const std::string& section, const std::string& key) const;
    void complain(const std::string& section, const std::string& key, const std::string& why) const;
    std::map<std::string, nlohmann::json> sections_;
    mutable std::vector<Read> reads_;
};

}  // namespace zumlo
