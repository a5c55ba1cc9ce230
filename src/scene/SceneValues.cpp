/*
 * Loads designer values from JSON files and serves them by section and key, each with a built-in
 * default. LoadDirectory reads the files and LoadSection parses each into sections_, under the
 * file's stem. A public getter calls its private read counterpart, which looks the value up with
 * find and checks its type and, where there are limits, its range or count. A missing value gives
 * the default silently; a wrong one gives the default and a log line. Load before building,
 * because a getter sees only what sections_ holds at that moment.
 */
#include "scene/SceneValues.h"

#include <filesystem>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace zumlo {

// A file that cannot be read is logged and skipped, so the others still load. If the directory
// cannot be opened, the error code form yields an empty loop instead of throwing, and the reason
// is logged at the end.
void SceneValues::LoadDirectory(const std::string& dir) {
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        // The read is capped at kMaxDataFileBytes, and a result other than Ok costs this section
        // only.
        const Files::ReadResult file = Files::ReadCapped(entry.path().string(), Files::kMaxDataFileBytes);
        if (file.status == Files::ReadResult::Status::Ok)
            LoadSection(entry.path().stem().string(), file.text);
        else
            Log::Write("scene values: " + entry.path().filename().string() + " cannot be read (" + file.error +
                       "); using built-in values");
    }
    if (ec) Log::Write("scene values: cannot read " + dir + " (" + ec.message() + "); using built-in values");
}

// Text that does not parse leaves sections_ as it was, including an earlier section of the same
// name.
void SceneValues::LoadSection(const std::string& section, const std::string& text) {
    std::string why;
    auto doc = Json::ParseObject(text, &why);
    if (doc.is_discarded()) {
        Log::Write("scene values: " + section + ".json is " + why + "; using built-in values");
        return;
    }
    // Replaces the whole section: keys from an earlier load under this name are not merged in.
    sections_[section] = std::move(doc);
}

// Returns null for a missing section and a missing key alike. The pointer leads into sections_, so
// don't keep it across another load.
const nlohmann::json* SceneValues::find(const std::string& section, const std::string& key) const {
    auto s = sections_.find(section);
    if (s == sections_.end()) return nullptr;
    auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &*k;
}

void SceneValues::complain(const std::string& section, const std::string& key, const std::string& why) const {
    Log::Write("scene values: " + section + "." + key + " " + why + "; using the built-in value");
}

// A value out of range is replaced by the default, not clamped: with default 54 and range 30 to
// 100, a file value of 120 gives 54. The default itself is not checked against the range.
float SceneValues::readFloat(const std::string& section, const std::string& key, float def, float min,
                             float max) const {
    const auto* v = find(section, key);
    if (!v) return def;
    // The comma expression logs first and then returns def; the other readers use the same form.
    if (!v->is_number()) return complain(section, key, "is not a number"), def;
    const float f = v->get<float>();
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(f >= min && f <= max)) return complain(section, key, "is out of range"), def;
    return f;
}

int SceneValues::readInt(const std::string& section, const std::string& key, int def, int min, int max) const {
    const auto* v = find(section, key);
    if (!v) return def;
    // Judges by how the number is written: 3 is accepted, 3.0 is a floating-point value in JSON
    // and is refused.
    if (!v->is_number_integer()) return complain(section, key, "is not a whole number"), def;
    // Read as 64 bits and narrowed only after the range check, so 5000000000 is reported as out of
    // range instead of wrapping to some other int.
    const int64_t i = v->get<int64_t>();
    if (i < min || i > max) return complain(section, key, "is out of range"), def;
    return static_cast<int>(i);
}

std::string SceneValues::readString(const std::string& section, const std::string& key, const std::string& def) const {
    const auto* v = find(section, key);
    if (!v) return def;
    if (!v->is_string()) return complain(section, key, "is not a text"), def;
    return v->get<std::string>();
}

// Accepts #rrggbb and #rrggbbaa in either letter case; without the last pair alpha is 255.
// "#4CAF50" gives 76, 175, 80, 255. On failure `out` is left untouched.
bool SceneValues::ParseColour(const std::string& t, Color32& out) {
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
    // Reads the two digits at i and i + 1. The length check above keeps this inside the text: the
    // last pair starts at 7 and needs size 9.
    auto hex = [&](size_t i, uint8_t& v) {
        unsigned x = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = t[k];
            // Each digit moves the earlier one up four bits: "AF" gives 10 * 16 + 15 = 175.
            x <<= 4;
            if (c >= '0' && c <= '9')
                x |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                x |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                x |= static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
        }
        v = static_cast<uint8_t>(x);
        return true;
    };
    Color32 c;
    c.a = 255;
    if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
    if (t.size() == 9 && !hex(7, c.a)) return false;
    out = c;
    return true;
}

// Writes alpha even when it is 255, so the result has nine characters and ParseColour reads it
// back to the same colour: 76, 175, 80, 255 becomes "#4CAF50FF".
std::string SceneValues::FormatColour(Color32 c) {
    static const char* digits = "0123456789ABCDEF";
    std::string out = "#";
    for (uint8_t v : {c.r, c.g, c.b, c.a}) {
        out.push_back(digits[v >> 4]);
        out.push_back(digits[v & 15]);
    }
    return out;
}

Color32 SceneValues::readColour(const std::string& section, const std::string& key, Color32 def) const {
    const auto* v = find(section, key);
    if (!v) return def;
    Color32 c;
    // The type test must come first, because get<std::string> throws on a value that is not a
    // string.
    if (!v->is_string() || !ParseColour(v->get<std::string>(), c))
        return complain(section, key, "is not a colour like #rrggbb"), def;
    return c;
}

// All or nothing: one bad entry returns the whole default list, so callers don't get a mix of file
// and built-in colours. A list longer than minCount is kept in full.
std::vector<Color32> SceneValues::readColours(const std::string& section, const std::string& key,
                                              const std::vector<Color32>& def, size_t minCount) const {
    const auto* v = find(section, key);
    if (!v) return def;
    if (!v->is_array() || v->size() < minCount)
        return complain(section, key, "needs at least " + std::to_string(minCount) + " colours"), def;
    std::vector<Color32> out;
    for (auto& e : *v) {
        Color32 c;
        if (!e.is_string() || !ParseColour(e.get<std::string>(), c))
            return complain(section, key, "holds something that is not a colour"), def;
        out.push_back(c);
    }
    return out;
}

// The count must match exactly, unlike the minimum in readColours, and the range applies to each
// number. One bad number discards the whole list.
std::vector<float> SceneValues::readFloats(const std::string& section, const std::string& key,
                                           const std::vector<float>& def, size_t count, float min, float max) const {
    const auto* v = find(section, key);
    if (!v) return def;
    if (!v->is_array() || v->size() != count)
        return complain(section, key, "needs exactly " + std::to_string(count) + " numbers"), def;
    std::vector<float> out;
    for (auto& e : *v) {
        if (!e.is_number()) return complain(section, key, "holds something that is not a number"), def;
        const float f = e.get<float>();
        if (!(f >= min && f <= max)) return complain(section, key, "holds a number out of range"), def;
        out.push_back(f);
    }
    return out;
}

Curve SceneValues::readCurve(const std::string& section, const std::string& key, Curve def) const {
    const auto* v = find(section, key);
    if (!v) return def;
    // A value that is not a string becomes a null curve, so it ends in the same complaint as an
    // unknown name.
    Curve c = v->is_string() ? Curves::ByName(v->get<std::string>()) : nullptr;
    if (!c) return complain(section, key, "names no known curve"), def;
    return c;
}

// The public getters share this shape: the checked read runs first, then its result goes through
// noted together with the section, key and default. A new getter should follow it, so that its
// values pass through noted as well.
float SceneValues::Float(const std::string& section, const std::string& key, float def, float min, float max) const {
    return noted(section, key, def, readFloat(section, key, def, min, max));
}

int SceneValues::Int(const std::string& section, const std::string& key, int def, int min, int max) const {
    return noted(section, key, def, readInt(section, key, def, min, max));
}

std::string SceneValues::String(const std::string& section, const std::string& key, const std::string& def) const {
    return noted(section, key, def, readString(section, key, def));
}

Color32 SceneValues::Colour(const std::string& section, const std::string& key, Color32 def) const {
    return noted(section, key, def, readColour(section, key, def));
}

std::vector<Color32> SceneValues::Colours(const std::string& section, const std::string& key,
                                          const std::vector<Color32>& def, size_t minCount) const {
    return noted(section, key, def, readColours(section, key, def, minCount));
}

std::vector<float> SceneValues::Floats(const std::string& section, const std::string& key,
                                       const std::vector<float>& def, size_t count, float min, float max) const {
    return noted(section, key, def, readFloats(section, key, def, count, min, max));
}

Curve SceneValues::CurveNamed(const std::string& section, const std::string& key, Curve def) const {
    return noted(section, key, def, readCurve(section, key, def));
}

}  // namespace zumlo
