/*
 * Converts a saved game between its value form, JSON text, the scrambled text of the file and the
 * rules' model::Game. Writing goes from FromModel through ToJson to Scramble; reading goes from
 * Unscramble through FromJson to ToModel. All validation sits in FromJson, which stops at the
 * first problem and describes it, so ToModel can copy its input without checks. The helpers at the
 * top convert between UTF-8 and UTF-16, because scrambling works on UTF-16 units, and read JSON
 * members with a message for each failure. No state is kept between calls.
 */
#include "presentation/SavedGame.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "model/Shapes.h"
#include "platform/core/Json.h"

namespace zumlo {

namespace {

using ordered_json = nlohmann::ordered_json;

// UTF-8 to UTF-16 code units; a byte that does not start a valid sequence becomes U+FFFD.
std::u16string toUtf16(const std::string& s) {
    std::u16string out;
    // An upper bound: no sequence yields more units than it has bytes, since even a four-byte one
    // gives only two.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // These defaults stand when no branch below matches, so a bad byte is consumed alone and
        // decoding resumes at the next one. For example, C3 followed by "A" gives U+FFFD and then
        // "A".
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        // Checks the bounds as well as the 10xxxxxx pattern, so a sequence cut off at the end of
        // the text is never read past. `byte` has no such check and may be used only after `cont`
        // has passed for the same index.
        auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
        auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0 && cont(1)) {
            cp = ((b0 & 0x1Fu) << 6) | byte(1);
            len = 2;
            // Rejects overlong forms: C1 BF would decode to 0x7F, which has a one-byte form. Both
            // bytes are still consumed, for a single U+FFFD.
            if (cp < 0x80) cp = 0xFFFD;
        } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
            cp = ((b0 & 0x0Fu) << 12) | (byte(1) << 6) | byte(2);
            len = 3;
            // Besides overlong forms, this refuses encoded surrogates, which would otherwise enter
            // the UTF-16 text as halves of a pair.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
            cp = ((b0 & 0x07u) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        i += len;
        // Code points above the 16-bit range become a surrogate pair. U+1F600 less 0x10000 is
        // 0xF600; its upper bits 0x3D give D83D and its low ten bits 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Expects a code point that is not a surrogate and is at most 0x10FFFF, which toUtf8 ensures.
// U+00E9 takes the two-byte branch: 0xC0 | 3 is C3 and 0x80 | 0x29 is A9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t u = s[i];
        // The `i + 1` test must come before the reads of the next unit. A high surrogate at the
        // very end falls through to the lone-surrogate branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Reverses the split in toUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra increment then skips the low half, which has already been used.
            u = 0x10000 + ((u - 0xD800) << 10) + (static_cast<uint32_t>(s[i + 1]) - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        appendUtf8(out, u);
    }
    return out;
}

// The loader's reading of a number: through single precision, truncated towards zero.
bool readInt(const nlohmann::json& obj, const char* member, int& out, std::string& error, const std::string& where) {
    auto it = obj.find(member);
    if (it == obj.end()) {
        error = where + "has no \"" + member + "\"";
        return false;
    }
    if (!it->is_number()) {
        error = where + "\"" + member + "\" is not a number";
        return false;
    }
    // Single precision holds whole numbers exactly only up to 16777216, so 16777217 is read as
    // 16777216. Truncation makes 2.9 into 2 and -0.5 into 0, so range checks in the callers see
    // the truncated value.
    const float f = it->get<float>();
    const float t = std::trunc(f);
    // The range must be tested before the cast, since converting an out-of-range float to int is
    // undefined. The upper test is `>=` because 2147483647 has no exact float and 2147483648 is
    // already one too many.
    if (!std::isfinite(t) || t < -2147483648.0f || t >= 2147483648.0f) {
        error = where + "\"" + member + "\" is out of range";
        return false;
    }
    out = static_cast<int>(t);
    return true;
}

// The game deals 1 to 6 but a save may hold up to 9; the bound also keeps every line sum small.
bool IsSavedTileNumber(int n) { return n >= 1 && n <= 9; }

// The array member `name` of the document, or nullptr (and `error`).
const nlohmann::json* arrayMember(const nlohmann::json& doc, const char* name, std::string& error) {
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_array()) {
        error = std::string(it == doc.end() ? "there is no \"" : "\"") + name +
                (it == doc.end() ? "\"" : "\" is not an array");
        return nullptr;
    }
    // Points into `doc`, so it is valid only while the document lives unchanged.
    return &*it;
}

// Element `i` of `array` when it is an object, or nullptr (and `error`).
const nlohmann::json* objectElement(const nlohmann::json& array, size_t i, const std::string& where,
                                    std::string& error) {
    // `i` must be below the array's size; the callers' loops see to that.
    const nlohmann::json& e = array[i];
    if (!e.is_object()) {
        error = where + "is not an object";
        return nullptr;
    }
    return &e;
}

}  // namespace

namespace SaveText {

// Working on UTF-16 units means a character outside ASCII gives one number per unit, not one per
// byte: "é" is two bytes in UTF-8 but the single unit 233, written as "270?".
std::string Scramble(const std::string& json) {
    std::string out;
    const std::u16string units = toUtf16(json);
    // Four characters per unit is enough for ASCII text: "{" is 123 and becomes "160?".
    out.reserve(units.size() * 4);
    for (char16_t u : units) {
        out += std::to_string(static_cast<int>(u) + kOffset);
        out.push_back('?');
    }
    return out;
}

// Splits the text at each "?" and turns every piece back into one unit. "160?162?" gives 123 and
// 125, which is "{}". One bad piece rejects the whole text, and `index` is its zero-based position
// in the message.
std::optional<std::string> Unscramble(const std::string& text, std::string* error) {
    std::u16string units;
    size_t start = 0;
    int index = 0;
    // The order in the step matters: `start` must move past the current "?" before the next search
    // begins from it.
    for (size_t q = text.find('?'); q != std::string::npos; start = q + 1, q = text.find('?', start), ++index) {
        const size_t len = q - start;
        // Nine digits cannot overflow `value`, and Scramble writes at most five, since 65535 + 37
        // is 65572.
        if (len == 0 || len > 9) {
            if (error) *error = "piece " + std::to_string(index) + (len == 0 ? " is empty" : " is too long");
            return std::nullopt;
        }
        int64_t value = 0;
        for (size_t i = start; i < q; ++i) {
            const char c = text[i];
            if (c < '0' || c > '9') {
                if (error) *error = "piece " + std::to_string(index) + " is not a number";
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        // The subtraction wraps within 16 bits instead of failing, so a piece of "36" yields
        // 0xFFFF. Whether the resulting text makes sense is left to the JSON checks.
        units.push_back(static_cast<char16_t>(static_cast<uint64_t>(value - kOffset) & 0xFFFF));
    }
    // No "?" was found at all, as in an empty file.
    if (index == 0) {
        if (error) *error = "no scrambled text";
        return std::nullopt;
    }
    return toUtf8(units);
}

}  // namespace SaveText

// ordered_json keeps members in the order they are added, where the default nlohmann type would
// sort them by name. The member names must match the ones FromJson looks up.
std::string SavedGame::ToJson() const {
    ordered_json root = ordered_json::object();
    root["Score"] = Score;
    ordered_json grid = ordered_json::array();
    for (const SavedTile& t : Grid) {
        ordered_json e = ordered_json::object();
        e["x"] = t.x;
        e["y"] = t.y;
        e["number"] = t.number;
        grid.push_back(std::move(e));
    }
    root["Grid"] = std::move(grid);
    ordered_json tray = ordered_json::array();
    for (const SavedShape& s : ShapeArray) {
        ordered_json e = ordered_json::object();
        e["Shape"] = s.Shape;
        ordered_json numbers = ordered_json::object();
        // The numbers are stored as an object keyed by position, not as an array: {3, 5} becomes
        // {"0":3,"1":5}.
        for (size_t i = 0; i < s.numbers.size(); ++i) numbers[std::to_string(i)] = s.numbers[i];
        e["ShapeNumbers"] = std::move(numbers);
        tray.push_back(std::move(e));
    }
    root["ShapeArray"] = std::move(tray);
    return root.dump();
}

std::string SavedGame::Format() const { return SaveText::Scramble(ToJson()); }

// `error` is written only on failure and may be null, so the checks fill the local `why` and
// `fail` copies it out. The partly filled game is dropped on failure; a caller never receives half
// a save.
std::optional<SavedGame> SavedGame::FromJson(const std::string& json, int gridLength, std::string* error) {
    std::string why;
    auto fail = [&]() -> std::optional<SavedGame> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string notJson;
    const nlohmann::json doc = Json::Parse(json, &notJson);
    if (doc.is_discarded()) {
        why = "the text is " + notJson;
        return fail();
    }
    if (!doc.is_object()) {
        why = "the document is not a JSON object";
        return fail();
    }
    SavedGame game;
    if (!readInt(doc, "Score", game.Score, why, "")) return fail();
    if (game.Score < 0 || game.Score > model::kMaxScore) {
        why = "\"Score\" " + std::to_string(game.Score) + " is not between 0 and " + std::to_string(model::kMaxScore);
        return fail();
    }

    const nlohmann::json* grid = arrayMember(doc, "Grid", why);
    if (!grid) return fail();
    // Holds the cells seen so far. Without it a repeated cell would pass, and ToModel would set
    // the same cell twice.
    std::set<std::pair<int, int>> taken;
    for (size_t i = 0; i < grid->size(); ++i) {
        const std::string where = "\"Grid\" element " + std::to_string(i) + " ";
        const nlohmann::json* element = objectElement(*grid, i, where, why);
        if (!element) return fail();
        const nlohmann::json& e = *element;
        SavedTile t;
        if (!readInt(e, "x", t.x, why, where) || !readInt(e, "y", t.y, why, where) ||
            !readInt(e, "number", t.number, why, where))
            return fail();
        // With a `gridLength` of 8 the valid rows and columns are 0 to 7. This runs before the
        // cell is recorded as taken or added to the game.
        if (t.x < 0 || t.x >= gridLength || t.y < 0 || t.y >= gridLength) {
            why = where + "names cell (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ") off the board";
            return fail();
        }
        if (!IsSavedTileNumber(t.number)) {
            why = where + "has number " + std::to_string(t.number) + ", not one of 1 to 9";
            return fail();
        }
        if (!taken.insert({t.x, t.y}).second) {
            why = where + "repeats cell (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")";
            return fail();
        }
        game.Grid.push_back(t);
    }

    const nlohmann::json* shapes = arrayMember(doc, "ShapeArray", why);
    if (!shapes) return fail();
    if (shapes->size() > static_cast<size_t>(kMaxTrayShapes)) {
        why = "\"ShapeArray\" holds " + std::to_string(shapes->size()) + " shapes, more than a tray takes";
        return fail();
    }
    for (size_t i = 0; i < shapes->size(); ++i) {
        const std::string where = "\"ShapeArray\" element " + std::to_string(i) + " ";
        const nlohmann::json* element = objectElement(*shapes, i, where, why);
        if (!element) return fail();
        const nlohmann::json& e = *element;
        SavedShape s;
        if (!readInt(e, "Shape", s.Shape, why, where)) return fail();
        // The kind must be checked before it is cast to ShapeType for ShapeTileCount below.
        if (!IsValidShapeType(s.Shape)) {
            why = where + "has shape kind " + std::to_string(s.Shape) + ", not one of 0 to 9";
            return fail();
        }
        auto nums = e.find("ShapeNumbers");
        if (nums == e.end() || !nums->is_object()) {
            why = where + (nums == e.end() ? "has no \"ShapeNumbers\"" : "has \"ShapeNumbers\" that is not an object");
            return fail();
        }
        const std::string numWhere = where + "\"ShapeNumbers\" ";
        // Looks up the keys "0" to size - 1 instead of walking the members, so the order in the
        // file does not matter but gaps do: with the keys "0", "1" and "5", the lookup of "2"
        // fails.
        for (size_t k = 0; k < nums->size(); ++k) {
            int v = 0;
            if (!readInt(*nums, std::to_string(k).c_str(), v, why, numWhere)) return fail();
            if (!IsSavedTileNumber(v)) {
                why = numWhere + "\"" + std::to_string(k) + "\" is " + std::to_string(v) + ", not one of 1 to 9";
                return fail();
            }
            s.numbers.push_back(v);
        }
        const int tiles = ShapeTileCount(static_cast<ShapeType>(s.Shape));
        // Only too few numbers are an error. Extra ones are accepted and kept in the shape.
        if (static_cast<int>(s.numbers.size()) < tiles) {
            why =
                where + "has " + std::to_string(s.numbers.size()) + " numbers for " + std::to_string(tiles) + " tiles";
            return fail();
        }
        game.ShapeArray.push_back(std::move(s));
    }
    return game;
}

SavedGame SavedGame::FromModel(const model::Game& game) {
    SavedGame saved;
    saved.Score = game.score;
    // Visiting rows first and columns second gives equal boards equal Grid lists, which matters
    // because SavedGame's comparison depends on order. A cell holding 0 is empty and is left out.
    for (int x = 0; x < model::kBoardSize; ++x)
        for (int y = 0; y < model::kBoardSize; ++y)
            if (const int n = game.board.At({x, y})) saved.Grid.push_back({x, y, n});
    for (const model::TrayShape& s : game.tray) saved.ShapeArray.push_back({static_cast<int>(s.kind), s.numbers});
    return saved;
}

// Checks nothing itself: cells, numbers and kinds must already be valid, as they are after
// FromJson with a `gridLength` no larger than the model's board. Cells not listed in Grid keep the
// value a new model::Game gives them.
model::Game SavedGame::ToModel() const {
    model::Game game;
    game.score = Score;
    for (const SavedTile& t : Grid) game.board.Set({t.x, t.y}, t.number);
    for (const SavedShape& s : ShapeArray) game.tray.push_back({static_cast<ShapeType>(s.Shape), s.numbers});
    return game;
}

// The error comes from whichever stage fails first: a piece number when unscrambling fails,
// otherwise FromJson's description of the faulty member.
std::optional<SavedGame> SavedGame::Parse(const std::string& text, int gridLength, std::string* error) {
    std::string why;
    auto json = SaveText::Unscramble(text, &why);
    if (!json) {
        if (error) *error = why;
        return std::nullopt;
    }
    return FromJson(*json, gridLength, error);
}

}  // namespace zumlo
