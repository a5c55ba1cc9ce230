/*
 * Moves the game in progress between memory and its save file, and touches the disk only through
 * Files. Saving turns a game into a SavedGame, then JSON, and CreateFile scrambles that text and
 * replaces the file. Loading goes the other way in ReadSavedGame, which hands the raw text to
 * SavedGame::Parse for unscrambling and checking. The two save calls also store the daily deal and
 * the running statistics after the board. Failures are logged or returned as an empty optional.
 */
#include "presentation/SaveManager.h"

#include "game/GameManager.h"
#include "game/GridManager.h"
#include "pieces/TileManager.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/storage/Files.h"
#include "presentation/DailyGame.h"
#include "presentation/GameStats.h"

namespace zumlo {

std::string SaveManager::FilePath(const std::string& _folderName, const std::string& _fileName) {
    return Application::persistentDataPath + "/" + _folderName + "/" + _fileName;
}

// `_content` must be plain text, because the scrambling happens here; passing SavedGame::Format()
// would scramble it twice. The caller gets no result: a failure shows only in the log.
void SaveManager::CreateFile(const std::string& _folderName, const std::string& _fileName,
                             const std::string& _content) {
    const std::string folder = Application::persistentDataPath + "/" + _folderName;
    // CreateDirectory is tried only when the folder is missing, and a failure stops here, before
    // any write is attempted.
    if (!Files::DirectoryExists(folder) && !Files::CreateDirectory(folder)) {
        Log::Warn("cannot save the game: folder " + folder + " cannot be created");
        return;
    }
    // Replaced whole through a temporary file, so a crash or a full disk never loses the previous save.
    const std::string path = FilePath(_folderName, _fileName);
    std::string error;
    if (!Files::WriteAtomic(path, SaveText::Scramble(_content), &error))
        Log::Warn("cannot save the game to " + path + " (" + error + "); the previous save is kept");
}

// A missing file, a failed or oversized read and text that does not unscramble all give the same
// empty result. Callers that need the reason use ReadSavedGame.
std::optional<std::string> SaveManager::ReadFile(const std::string& _folderName, const std::string& _fileName) {
    if (!Files::DirectoryExists(Application::persistentDataPath + "/" + _folderName)) return std::nullopt;
    const std::string path = FilePath(_folderName, _fileName);
    if (!Files::Exists(path)) return std::nullopt;
    const Files::ReadResult file = Files::ReadCapped(path, Files::kMaxDataFileBytes);
    if (file.status != Files::ReadResult::Status::Ok) return std::nullopt;
    return SaveText::Unscramble(file.text);
}

// Deleting a file that does not exist is not an error and logs nothing.
void SaveManager::DeleteFile(const std::string& _folderName, const std::string& _fileName) {
    const std::string folder = Application::persistentDataPath + "/" + _folderName;
    if (!Files::DirectoryExists(folder)) Files::CreateDirectory(folder);
    const std::string path = FilePath(_folderName, _fileName);
    if (Files::Exists(path) && !Files::Delete(path)) Log::Warn("cannot delete the save file " + path);
}

// Not a pure query: asking can create the folder on disk. The answer says nothing about whether
// the content is usable.
bool SaveManager::isFileExist(const std::string& _folderName, const std::string& _fileName) {
    const std::string folder = Application::persistentDataPath + "/" + _folderName;
    if (!Files::DirectoryExists(folder)) Files::CreateDirectory(folder);
    return Files::Exists(FilePath(_folderName, _fileName));
}

SavedGame SaveManager::Capture() {
    // What the board's views hold, read as the rules read it.
    if (GridManager::_instance) return SavedGame::FromModel(GridManager::_instance->GameModel());
    // Without a GridManager there is no board to read, so Grid stays empty and only the score and
    // the tray are filled in, each from its own manager if that exists.
    SavedGame game;
    game.Score = GameManager::_instance ? GameManager::_instance->score : 0;
    if (TileManager::_instance)
        for (const model::TrayShape& s : TileManager::_instance->TrayModel())
            game.ShapeArray.push_back({static_cast<int>(s.kind), s.numbers});
    return game;
}

// Takes the game from the caller instead of reading the views through Capture, so it does not
// depend on what the board shows at that moment.
void SaveManager::SaveGame(const model::Game& game) {
    // CreateFile reports nothing back, so the deal and the statistics are saved even when the
    // board's file could not be written.
    CreateFile(kFolder, GameFile(), SavedGame::FromModel(game).ToJson());
    DailyGame::SaveDeal();
    if (GameStats::_instance) GameStats::_instance->SaveGame();
}

void SaveManager::SaveFile() {
    CreateFile(kFolder, GameFile(), Capture().ToJson());
    DailyGame::SaveDeal();
    // The running game's statistics go with the board, so a resume finds the two in step.
    if (GameStats::_instance) GameStats::_instance->SaveGame();
}

std::string SaveManager::GameFile() { return DailyGame::GameFile(); }

// An empty result covers both a missing and a damaged file; only the text in `error` tells them
// apart. Nothing is moved or deleted here, so setting a damaged file aside is left to the caller
// through KeepDamagedFile.
std::optional<SavedGame> SaveManager::ReadSavedGame(int gridLength, std::string* error, const std::string& file) {
    const std::string folder = Application::persistentDataPath + "/" + kFolder;
    const std::string path = FilePath(kFolder, file);
    if (!Files::DirectoryExists(folder) || !Files::Exists(path)) {
        if (error) *error = "there is no save file";
        return std::nullopt;
    }
    // A file far bigger than any game is damaged and is not read at all, so it cannot stall the start.
    const Files::ReadResult raw = Files::ReadCapped(path, Files::kMaxDataFileBytes);
    // Reads the file directly rather than through ReadFile, which would drop the reason for the
    // failure.
    if (raw.status != Files::ReadResult::Status::Ok) {
        if (error) *error = "the file cannot be read: " + raw.error;
        return std::nullopt;
    }
    return SavedGame::Parse(raw.text, gridLength, error);
}

// The score is returned only if the whole file passes the checks, so one bad tile hides it too.
std::optional<int> SaveManager::ReadSavedScore() {
    const int n = GameManager::_instance ? GameManager::_instance->_gridLength : model::kBoardSize;
    // kFile is passed explicitly because the default, GameFile(), may name the daily's file while
    // a daily game is in play.
    auto game = ReadSavedGame(n, nullptr, kFile);
    if (!game) return std::nullopt;
    return game->Score;
}

// `why` is only for the log line. This starts no new game and writes no new save; it only frees
// the file's name.
void SaveManager::KeepDamagedFile(const std::string& _folderName, const std::string& _fileName,
                                  const std::string& why) {
    const std::string path = FilePath(_folderName, _fileName);
    const std::string aside = Files::KeepAside(path, "damaged");
    if (aside.empty()) {
        // Left where it is: the new game's first save replaces it.
        Log::Warn("save file " + path + " is damaged (" + why + "); starting a new game, it could not be moved aside");
    } else {
        Log::Warn("save file " + path + " is damaged (" + why + "); starting a new game, kept as " + aside);
    }
}

}  // namespace zumlo
