#pragma once
// The saved game as a value, and the file's text both ways: JSON inside, scrambled outside. Pure: no scene,
// no files. `Parse(g.Format(), n) == g` for every game that fits a board of n.
#include <optional>
#include <string>
#include <vector>

#include "model/Board.h"

namespace zumlo {

struct SavedTile {
    int x = 0;  // row
    int y = 0;  // column
    int number = 0;
    bool operator==(const SavedTile&) const = default;
};
struct SavedShape {
    int Shape = 0;             // ShapeType value
    std::vector<int> numbers;  // "ShapeNumbers" "0", "1", ... in index order
    bool operator==(const SavedShape&) const = default;
};
struct SavedGame {
    int Score = 0;
    std::vector<SavedTile> Grid;
    std::vector<SavedShape> ShapeArray;
    bool operator==(const SavedGame&) const = default;

    // The most shapes a tray holds.
    static constexpr int kMaxTrayShapes = model::kTraySlots;

    // The compact JSON document: "Score", "Grid" ({"x", "y", "number"}), "ShapeArray" ({"Shape",
    // "ShapeNumbers"}), in that order.
    std::string ToJson() const;
    // The file's text: the document, scrambled.
    std::string Format() const;

    // Reads a whole document as the loader does (numbers truncated towards zero through single precision)
    // and checks it against a board of `gridLength`: members present with the right types, a score from 0 to
    // model::kMaxScore, cells on the board and not repeated, tile numbers 1..9, kinds 0..9, enough numbers
    // for every tile, at most three shapes. Nothing (and `error`) when it cannot be used.
    static std::optional<SavedGame> FromJson(const std::string& json, int gridLength, std::string* error = nullptr);
    // Unscrambles the file's text, then FromJson.
    static std::optional<SavedGame> Parse(const std::string& text, int gridLength, std::string* error = nullptr);

    // The game as the rules hold it, and back: the grid x-major, the tray in order.
    static SavedGame FromModel(const model::Game& game);
    model::Game ToModel() const;
};

// The outer layer of the file.
namespace SaveText {
// Added to every UTF-16 code unit on writing, taken off on reading.
inline constexpr int kOffset = 37;
// Per UTF-16 code unit of the UTF-8 `json`, decimal (unit + kOffset) then "?".
std::string Scramble(const std::string& json);
// Undoes Scramble; text after the last "?" is ignored. Nothing (and `error`) when a piece is not a decimal
// number or there are no pieces.
std::optional<std::string> Unscramble(const std::string& text, std::string* error = nullptr);
}  // namespace SaveText

}  // namespace zumlo
