#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "presentation/SavedGame.h"

namespace zumlo {

// The one game in progress, kept in <data folder>/GamePlay/Board.txt as scrambled JSON. Every operation is
// static; the component only registers itself.
class SaveManager : public SharedBehaviour<SaveManager> {
public:
    static inline SaveManager* _instance = nullptr;

    static constexpr const char* kFolder = model::kSaveFolder;
    static constexpr const char* kFile = model::kSaveFile;

    // Writes the live game (score, board tiles, tray) with CreateFile("GamePlay", "Board.txt", ...).
    static void SaveFile();
    // Writes `game` as the file holds it, with the running statistics: a move's settled game, saved at its drop.
    static void SaveGame(const model::Game& game);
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

    // The live game as a saved game: the score, the board's tiles row by row, the tray.
    static SavedGame Capture();

    // Reads and checks the save file of the board; nothing (and `error`) when it is missing or damaged. A file
    // over Files::kMaxDataFileBytes is damaged and is not read.
    // `file` names the save file, by default the one of the game in play (the normal game's or the daily's).
    static std::optional<SavedGame> ReadSavedGame(int gridLength, std::string* error = nullptr,
                                                  const std::string& file = GameFile());
    // The file of the game in play: kFile, or the daily's beside it.
    static std::string GameFile();
    // The normal game's saved score for the main menu; nothing when there is no usable file.
    static std::optional<int> ReadSavedScore();

    // Moves a damaged save file aside (kept for diagnosis) and logs why, in one line.
    static void KeepDamagedFile(const std::string& _folderName, const std::string& _fileName, const std::string& why);
};

}  // namespace zumlo
