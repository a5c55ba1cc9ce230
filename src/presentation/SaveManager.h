#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace zumlo {

// What one saved game holds, as read back from the file.
struct SavedTile {
    int x = 0;  // row
    int y = 0;  // column
    int number = 0;
};
struct SavedShape {
    int Shape = 0;             // ShapeType value
    std::vector<int> numbers;  // "ShapeNumbers" "0", "1", ... in index order
};
struct SavedGame {
    int Score = 0;
    std::vector<SavedTile> Grid;
    std::vector<SavedShape> ShapeArray;
};

// The one game in progress, kept in <data folder>/GamePlay/Board.txt as scrambled JSON. Every operation is
// static; the component only registers itself.
class SaveManager : public Behaviour<SaveManager> {
public:
    static inline SaveManager* _instance = nullptr;

    static constexpr const char* kFolder = "GamePlay";
    static constexpr const char* kFile = "Board.txt";
    // Added to every UTF-16 code unit on writing, taken off on reading.
    static constexpr int kOffset = 37;
    // The most shapes a tray holds.
    static constexpr int kMaxTrayShapes = 3;

    void Awake() override;
    void OnDestroy() override;

    // Writes the live game (score, board tiles, tray) with CreateFile("GamePlay", "Board.txt", ...).
    static void SaveFile();
    // Creates the folder when missing and replaces the file whole with the scrambled `_content`. A write
    // that fails leaves the previous file as it was and logs one line.
    static void CreateFile(const std::string& _folderName, const std::string& _fileName, const std::string& _content);
    // The unscrambled text; nothing when the folder or the file is missing, or the file is not scrambled
    // text. Never creates the folder.
    static std::optional<std::string> ReadFile(const std::string& _folderName, const std::string& _fileName);
    // Creates the folder when missing, then deletes the file when it exists.
    static void DeleteFile(const std::string& _folderName, const std::string& _fileName);
    // Creates the folder when missing, then tells whether the file exists.
    static bool isFileExist(const std::string& _folderName, const std::string& _fileName);

    // <data folder>/<folder>/<file>
    static std::string FilePath(const std::string& _folderName, const std::string& _fileName);

    // The compact JSON document of the live game.
    static std::string BuildDocument();

    // The outer layer. Scramble: per UTF-16 code unit of the UTF-8 `json`, decimal (unit + kOffset) then "?".
    static std::string Scramble(const std::string& json);
    // Undoes Scramble; text after the last "?" is ignored. Nothing (and `error`) when a piece is not a
    // decimal number or there are no pieces.
    static std::optional<std::string> Unscramble(const std::string& text, std::string* error = nullptr);

    // Reads a whole document as the loader does (numbers truncated towards zero through single precision)
    // and checks it against a board of `gridLength`: members present with the right types, a score from 0 to
    // GameManager::kMaxScore, cells on the board and not repeated, tile numbers 1..9, kinds 0..9, enough numbers
    // for every tile, at most three shapes. Nothing (and `error`) when it cannot be used.
    static std::optional<SavedGame> ParseDocument(const std::string& json, int gridLength,
                                                  std::string* error = nullptr);

    // Reads and checks the save file of the board; nothing (and `error`) when it is missing or damaged. A file
    // over Files::kMaxDataFileBytes is damaged and is not read.
    static std::optional<SavedGame> ReadSavedGame(int gridLength, std::string* error = nullptr);
    // The saved score for the main menu; nothing when there is no usable file.
    static std::optional<int> ReadSavedScore();

    // Moves a damaged save file aside (kept for diagnosis) and logs why, in one line.
    static void KeepDamagedFile(const std::string& _folderName, const std::string& _fileName, const std::string& why);
};

}  // namespace zumlo
