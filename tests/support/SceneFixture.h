#pragma once
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "support/GameSupport.h"
#include "app/GameRunner.h"
#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "game/HUD_Manager.h"
#include "game/SumElement.h"
#include "game/SumManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileElement.h"
#include "pieces/TileManager.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Widget.h"
#include "presentation/Load_Manager.h"
#include "platform/storage/PrefKeys.h"
#include "presentation/SaveManager.h"
#include "services/Custom_IDN.h"

namespace zumlo::gametest {

struct Shape {
    int kind;
    std::vector<int> numbers;
};

// The whole game on the headless runner, with helpers that set up a position the way a resumed game
// does: tiles on the board, shapes in the tray, a score.
class SceneFixture : public ::testing::Test {
protected:
    void Boot(RunnerOptions options = support::Shortcuts()) {
        runner = support::Boot(std::move(options));
    }
    // The player presses play on the main menu, which hides itself and starts the game.
    void Play() {
        ASSERT_TRUE(runner->Tap("Play"));
        runner->Wait(0.6f);
    }
    void TearDown() override {
        runner.reset();
        if (!keptDir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(keptDir_, ec);
        }
    }
    // A data folder that outlives one runner, so a second run can find the first one's files.
    std::string KeptDataDir() {
        keptDir_ = (std::filesystem::temp_directory_path() /
                    ("zumlo-game-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
                     std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
                       .string();
        std::filesystem::create_directories(keptDir_);
        return keptDir_;
    }

    // The ad network loads in real time, not on the game clock: steps until a rewarded video is ready (10 s).
    bool VideoReady() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Custom_IDN::isRewardedVideoAvailable()) {
            if (std::chrono::steady_clock::now() > until) return false;
            r().Step();
        }
        return true;
    }
    // A finished game's result card is up.
    bool CardShown() const {
        GameObject* card = runner->ctx().Named("GameOverScreen");
        return card && card->activeInHierarchy();
    }
    bool MenuUp() const {
        GameObject* menu = runner->ctx().Named("MainMenu");
        return menu && menu->activeInHierarchy();
    }
    // Waits for the result card of the game that just ended and leaves it by its Home for the menu, closing a
    // full-screen ad that comes in front of the card as a player would.
    bool FromTheCardToTheMenu(float timeout = 6) {
        if (!r().WaitUntil([&] { return CardShown(); }, timeout)) return false;
        r().Wait(0.5f);  // its buttons slide in
        for (int attempt = 0; attempt < 3 && !MenuUp(); ++attempt) {
            if (!r().WaitUntil(
                    [&] {
                        if (Application::takeoverActive() && r().FindButton("Close")) r().Tap("Close");
                        return !Application::takeoverActive();
                    },
                    30))
                return false;
            if (r().Tap("Menu")) r().WaitUntil([&] { return MenuUp(); }, 2);
        }
        return MenuUp();
    }

    GameRunner& r() { return *runner; }
    GameManager& game() { return *GameManager::_instance; }
    GridManager& grid() { return *GridManager::_instance; }
    GridElement* Cell(int row, int col) const { return support::CellAt(row, col); }
    bool Occupied(int row, int col) const { return Cell(row, col)->HasChild(); }
    std::string SaveFilePath() const { return r_const().dataDir() + "/GamePlay/Board.txt"; }
    bool SaveExists() const { return Files::Exists(SaveFilePath()); }
    std::string ScoreText() const { return HUD_Manager::_instance->_scoreLable->text; }
    std::string BestText() const { return HUD_Manager::_instance->_bestScoreLable->text; }

    // A position as a resumed game brings it: board rows top row first (0 = free), the tray, the score.
    // Runs the full-board check, as a resume does.
    void Position(const std::vector<std::vector<int>>& rowsTopFirst, const std::vector<Shape>& tray, int score) {
        TileManager::_instance->DeleteAllShapes();
        grid().ResetGrid();
        SumManager::_instance->Reset();
        r().Step();
        SavedGame g;
        g.Score = score;
        const int n = static_cast<int>(rowsTopFirst.size());
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < static_cast<int>(rowsTopFirst[i].size()); ++c)
                if (rowsTopFirst[i][c]) g.Grid.push_back({n - 1 - i, c, rowsTopFirst[i][c]});
        for (const Shape& s : tray) g.ShapeArray.push_back({s.kind, s.numbers});
        Load_Manager::_instance->Apply(g);
        r().Step();
    }
    // A tile lying on a cell that no save file knows of.
    void PutTile(int row, int col, int value) {
        GameObject* obj = Instantiate(r().ctx().Named("NumberTileTemplate"), Cell(row, col)->gameObject());
        obj->transform.localPosition = {0, 0, 0};
        auto* tile = obj->GetComponent<TileElement>();
        tile->SetNumberOnTile(value);
        Cell(row, col)->SetNumberTile(tile);
    }
    // A board, top row first as Position takes it, holding only `tiles`, each (row, column, value) with row 0
    // at the bottom: a sparse position reads as the few tiles it has.
    static std::vector<std::vector<int>> Tiles(std::initializer_list<std::array<int, 3>> tiles) {
        std::vector<std::vector<int>> rows(6, std::vector<int>(6, 0));
        for (auto [row, col, value] : tiles) rows[5 - row][col] = value;
        return rows;
    }
    static std::vector<std::vector<int>> AllBut(const std::vector<std::pair<int, int>>& freeCells, int value) {
        std::vector<std::vector<int>> rows(6, std::vector<int>(6, value));
        for (auto [row, col] : freeCells) rows[5 - row][col] = 0;
        return rows;
    }

    std::unique_ptr<GameRunner> runner;

private:
    const GameRunner& r_const() const { return *runner; }
    std::string keptDir_;
};

}  // namespace zumlo::gametest
