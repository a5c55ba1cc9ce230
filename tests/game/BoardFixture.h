/*
 * Runs the grid rules on a headless engine and lets a test lay numbered tiles directly on cells by
 * row and column. SetUp builds the grid from a cell template and steps the engine once, so a test
 * body starts with an empty board. Fill and FillAllBut both go through Put, and Occupied reads
 * back what lies on a cell. Time moves only when a test steps the engine, which Wait does.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/GameSupport.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "pieces/TileElement.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/PlayerPrefs.h"

namespace zumlo::gametest {

// A bare 6 x 6 board on its own engine: cells with colliders, tiles put straight onto cells. Nothing
// else of the game exists, so the rules run on their own.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The object's address keeps the directories of fixtures alive together in one process
        // apart.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("zumlo-board-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dataDir_);
        Application::persistentDataPath = dataDir_.string();
        PlayerPrefs::OpenInMemory();
        backend_ = std::make_unique<HeadlessBackend>(540, 960);
        engine_ = std::make_unique<Engine>(*backend_);
        Scene& s = engine_->scene();
        GameObject* cell = s.CreateTemplate("GridElement");
        cell->tag = "Grid_Element";
        cell->AddComponent<BoxCollider>()->size = {64, 64, 10};
        cell->AddComponent<GridElement>();
        board_ = s.CreateObject("Board");
        grid = board_->AddComponent<GridManager>();
        // The template has to be complete and assigned before InitializeGrid is called.
        grid->_GridElementTemplate = cell;
        grid->InitializeGrid();
        engine_->Step();
    }
    void TearDown() override {
        // The engine was built on the backend, so it goes first.
        engine_.reset();
        backend_.reset();
        // With an error code remove_all reports a failed clean-up there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    Scene& scene() { return engine_->scene(); }
    GridElement* Cell(int r, int c) const { return support::CellAt(r, c); }

    // A tile of `value` lying on cell (r, c), as a placement leaves it.
    TileElement* Put(int r, int c, int value) {
        GameObject* go = engine_->scene().CreateObject("Tile", Cell(r, c)->gameObject());
        auto* tile = go->AddComponent<TileElement>();
        // The number is set before the cell is handed the tile.
        tile->_numberValue = value;
        Cell(r, c)->SetNumberTile(tile);
        return tile;
    }
    // Rows given top row first, as the board looks on screen; 0 = free.
    void Fill(const std::vector<std::vector<int>>& rowsTopFirst) {
        const int n = static_cast<int>(rowsTopFirst.size());
        // The last row given lands on row 0: of two rows, the first goes to row 1 and the second
        // to row 0.
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < static_cast<int>(rowsTopFirst[i].size()); ++c)
                if (rowsTopFirst[i][c] != 0) Put(n - 1 - i, c, rowsTopFirst[i][c]);
    }
    // With the default value a full row or column sums to 6. Free cells listed twice or off the
    // board do no harm.
    void FillAllBut(const std::vector<std::pair<int, int>>& freeCells, int value = 1) {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                bool isFree = false;
                for (auto& f : freeCells) isFree |= (f.first == r && f.second == c);
                if (!isFree) Put(r, c, value);
            }
    }
    bool Occupied(int r, int c) const { return Cell(r, c)->HasChild(); }
    void Wait(float seconds) {
        // Rounds to the nearest frame at 60 a second: 0.05 s is 3 steps, and 0 is none.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine_->Step();
    }

    // Points into the engine's scene, so it is not valid after TearDown.
    GridManager* grid = nullptr;

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<Engine> engine_;
    GameObject* board_ = nullptr;
};

}  // namespace zumlo::gametest
