// The board save file, both layers: the scrambled text and the JSON document inside. A file the loader takes
// describes a game that fits the board and survives being written back; the scrambled layer gives back exactly
// what it was given.
#include <set>
#include <utility>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "presentation/SaveManager.h"

namespace {

void CheckGame(const std::string& json) {
    constexpr int n = 6;
    std::string error;
    auto game = zumlo::SavedGame::FromJson(json, n, &error);
    if (!game) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    std::set<std::pair<int, int>> cells;
    for (const auto& t : game->Grid) {
        FUZZ_CHECK(t.x >= 0 && t.x < n && t.y >= 0 && t.y < n);
        FUZZ_CHECK(cells.insert({t.x, t.y}).second);
    }
    FUZZ_CHECK(game->ShapeArray.size() <= 3);
    for (const auto& s : game->ShapeArray) FUZZ_CHECK(s.Shape >= 0 && s.Shape <= 9);
    // A game the loader takes is written back and read again unchanged.
    auto again = zumlo::SavedGame::Parse(game->Format(), n);
    FUZZ_CHECK(again && *again == *game);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = FuzzText(data, size);
    std::string error;
    auto plain = zumlo::SaveText::Unscramble(text, &error);
    if (plain) {
        CheckGame(*plain);
        auto again = zumlo::SaveText::Unscramble(zumlo::SaveText::Scramble(*plain));
        FUZZ_CHECK(again && *again == *plain);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    CheckGame(text);  // the document on its own reaches deeper than through the scrambled layer
    zumlo::Log::Clear();
    return 0;
}
