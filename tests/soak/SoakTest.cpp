// A seeded bot plays whole games through the real input path (drags as a finger makes them) and checks, at
// every settled move, what a player and the save file must agree on. ZUMLO_SOAK_GAMES sets how many games
// (a few by default); ZUMLO_SOAK_SEED the first seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameSupport.h"
#include "app/GameRunner.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "game/SumElement.h"
#include "game/SumManager.h"
#include "pieces/ShapeType.h"
#include "platform/device/Application.h"
#include "platform/ui/Widget.h"
#include "presentation/SaveManager.h"

namespace zumlo {
namespace {

constexpr int kN = 6;
using Board = std::array<std::array<int, kN>, kN>;  // 0 = free

struct TrayShape {
    int slot = 0;
    int kind = 0;
    std::vector<int> numbers;
};

struct Placement {
    int slot, row, col;  // the first tile's cell, as GameRunner::Drag takes it
    int lines;           // rows and columns that would sum to exactly 10
};

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

class Bot {
public:
    // `greedyShare`: percent of moves that go for the most lines of ten; the rest are random fits.
    Bot(GameRunner& runner, uint64_t seed, int greedyShare) : r_(runner), rng_(seed), greedyShare_(greedyShare) {}

    struct Stats {
        int games = 0, moves = 0, rejectedDrops = 0, continues = 0;
        std::vector<int> scores;
    } stats;
    std::vector<std::string> failures;
    bool verbose = false;

    // Plays one game from the main menu to its end (continue offers included). False when it got stuck.
    bool PlayGame(int gameNo) {
        game_ = gameNo;
        move_ = 0;
        if (!StartFromMenu()) return false;
        return PlayOn();
    }

private:
    // Moves until the game ends; checks the settled state before each.
    bool PlayOn() {
        int lastScore = r_.DumpState()["score"].get<int>();
        for (int guard = 0; guard < 2000; ++guard) {
            // A full-screen ad may come in front as a game starts; the player closes it once it lets them.
            if (!StepUntil([&] {
                    if (Application::takeoverActive() && r_.FindButton("Close")) r_.Tap("Close");
                    return !Application::takeoverActive();
                }, 60 * 60)) {
                Fail("a full-screen view stayed in front for a minute");
                return false;
            }
            if (missedDrops_ >= 10) {
                Fail("ten drops in a row that fit were not placed");
                return false;
            }
            auto s = r_.DumpState();
            const int score = s["score"].get<int>();
            if (score < lastScore) Fail("the score fell from " + std::to_string(lastScore) + " to " + std::to_string(score));
            lastScore = score;
            const Board board = BoardOf(s);
            const auto tray = TrayOf(s);
            CheckCells(board);
            CheckIndicators(board, s);
            const bool over = GameOverRule(board, tray);
            const bool saved = s["saveFile"].get<bool>();
            if (over) {
                if (saved) Fail("the game-over rule holds but the save file is still there");
                return FinishGame(score);
            }
            if (!saved) {
                Fail("the game-over rule does not hold but the save file is gone");
                return FinishGame(score);
            }
            CheckSave(board, tray, score);
            if (!MakeMove(board, tray)) return false;
        }
        Fail("a game longer than 2000 moves");
        return false;
    }

    void Fail(const std::string& what) {
        failures.push_back("game " + std::to_string(game_) + " move " + std::to_string(move_) + ": " + what);
        if (verbose && failures.size() <= 5) {
            auto s = r_.DumpState();
            s.erase("cells");
            std::fprintf(stderr, "soak: %s\n  state %s\n", failures.back().c_str(), s.dump().c_str());
            for (auto& t : s["tray"])
                std::fprintf(stderr, "  the board's own scan for kind %d: %s\n", t["shape"].get<int>(),
                             GridManager::_instance->CanPlace_ShapeType(t["shape"].get<int>()) ? "fits" : "does not fit");
            std::fprintf(stderr, "  last move: slot %d at %d,%d\n", lastMove_.slot, lastMove_.row, lastMove_.col);
            for (auto& row : GridManager::GridArray)
                for (GridElement* cell : row)
                    for (Transform* ch : cell->transform().children())
                        std::fprintf(stderr, "  cell %s holds %s%s (tile ref %s)\n", cell->gameObject()->name.c_str(),
                                     ch->gameObject()->name.c_str(), ch->gameObject()->destroyPending() ? " (going)" : "",
                                     cell->_NumberTile ? "set" : "empty");
        }
    }

    bool StepUntil(const std::function<bool()>& cond, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            r_.Step();
        }
        return cond();
    }

    bool StartFromMenu() {
        // Consent first where it is asked, ads and the rating prompt out of the way, then the play button. An ad
        // may still come in front just as the finger goes down: then the tap is lost and the player tries again.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const bool menu = StepUntil([&] {
                if (r_.FindButton("Accept")) r_.Tap("Accept");
                if (r_.FindButton("Close")) r_.Tap("Close");  // a full-screen ad between games
                if (r_.FindButton("NoBtn")) r_.Tap("NoBtn");  // the rating prompt: not now
                return r_.FindButton("Play") != nullptr && !r_.FindButton("Close") && !Application::takeoverActive();
            }, 60 * 30);
            if (!menu) {
                Fail("no play button on the main menu");
                return false;
            }
            r_.Step(60);  // as a player does: the menu's buttons slide in first
            if (Application::takeoverActive() || r_.FindButton("Close") || !r_.Tap("Play")) continue;
            if (StepUntil([&] { return r_.InputAllowed() && TrayCount() == 3 && !r_.FindButton("Play"); }, 60 * 5))
                return true;
        }
        Fail("no tray dealt after play");
        return false;
    }

    // After the end: sometimes take the continue offer, else let it go, and wait for the menu.
    bool FinishGame(int score) {
        for (int guard = 0; guard < 60 * 120; ++guard) {
            if (r_.FindButton("Continue") && std::uniform_int_distribution<int>(0, 3)(rng_) == 0) {
                r_.Tap("Continue");
                ++stats.continues;
                // The video plays in front of the game; the board comes back empty with the score kept.
                const bool back = StepUntil([&] {
                    if (r_.FindButton("Close") && !r_.FindButton("Continue")) r_.Tap("Close");
                    return !Application::takeoverActive() && r_.InputAllowed() && LiveBoardEmpty() && TrayCount() == 3;
                }, 60 * 60);
                if (!back) break;  // no reward this time: the offer or the menu follows
                const int kept = r_.DumpState()["score"].get<int>();
                if (kept != score) Fail("continuing changed the score from " + std::to_string(score) + " to " + std::to_string(kept));
                return PlayOn();
            }
            if (r_.FindButton("Close")) r_.Tap("Close");
            if (r_.FindButton("Play")) break;
            r_.Step();
        }
        ++stats.games;
        stats.scores.push_back(score);
        return r_.FindButton("Play") != nullptr || (Fail("no main menu after the end"), false);
    }

    int TrayCount() const {
        int n = 0;
        for (int slot = 0; slot < 3; ++slot) n += r_.TrayShape(slot) != nullptr;
        return n;
    }
    static bool LiveBoardEmpty() {
        for (auto& row : GridManager::GridArray)
            for (GridElement* cell : row)
                if (cell && cell->TileValue()) return false;
        return true;
    }

    static Board BoardOf(const nlohmann::json& s) {
        Board b{};
        for (auto& t : s["board"]) b[t["row"].get<int>()][t["col"].get<int>()] = t["number"].get<int>();
        return b;
    }
    static std::vector<TrayShape> TrayOf(const nlohmann::json& s) {
        std::vector<TrayShape> out;
        for (auto& t : s["tray"]) out.push_back({t["slot"].get<int>(), t["shape"].get<int>(), t["numbers"].get<std::vector<int>>()});
        return out;
    }

    // The cells a shape would cover with its first tile on (row, col); empty when any is off the board.
    static std::vector<std::array<int, 2>> Footprint(int kind, int row, int col) {
        const auto& cells = ShapeCells(static_cast<ShapeType>(kind));
        std::vector<std::array<int, 2>> out;
        for (const ShapeCell& c : cells) {
            const int r = row + c.row - cells[0].row, k = col + c.col - cells[0].col;
            if (r < 0 || r >= kN || k < 0 || k >= kN) return {};
            out.push_back({r, k});
        }
        return out;
    }
    static bool Fits(const Board& b, int kind, int row, int col) {
        auto cells = Footprint(kind, row, col);
        if (cells.empty()) return false;
        for (auto& c : cells)
            if (b[c[0]][c[1]]) return false;
        return true;
    }
    static int RowSum(const Board& b, int r) {
        int s = 0;
        for (int c = 0; c < kN; ++c) s += b[r][c];
        return s;
    }
    static int ColSum(const Board& b, int c) {
        int s = 0;
        for (int r = 0; r < kN; ++r) s += b[r][c];
        return s;
    }
    // The end of a game: no tray shape fits anywhere, or every line sums to more than 10.
    static bool GameOverRule(const Board& b, const std::vector<TrayShape>& tray) {
        bool anyFits = false;
        for (auto& t : tray)
            for (int r = 0; r < kN && !anyFits; ++r)
                for (int c = 0; c < kN && !anyFits; ++c) anyFits = Fits(b, t.kind, r, c);
        bool allOver = true;
        for (int i = 0; i < kN; ++i) allOver = allOver && RowSum(b, i) > 10 && ColSum(b, i) > 10;
        return !anyFits || allOver;
    }

    void CheckCells(const Board&) {
        for (int r = 0; r < kN; ++r)
            for (int c = 0; c < kN; ++c) {
                GridElement* cell = GridManager::GridArray[r][c];
                // A tile destroyed this frame is no longer on the board (the rules read it so too).
                int children = 0;
                for (Transform* ch : cell->transform().children()) children += !ch->gameObject()->destroyPending();
                if (children > 1) Fail("cell (" + std::to_string(r) + "," + std::to_string(c) + ") holds " + std::to_string(children) + " tiles");
                const bool marked = static_cast<bool>(cell->_NumberTile);
                if (marked != (children == 1))
                    Fail("cell (" + std::to_string(r) + "," + std::to_string(c) + ") has " + std::to_string(children) +
                         " children but its tile reference is " + (marked ? "set" : "empty"));
            }
    }

    void CheckIndicators(const Board& b, const nlohmann::json& s) {
        SumManager* sums = SumManager::_instance;
        for (int i = 0; i < kN; ++i) {
            const int row = RowSum(b, i), col = ColSum(b, i);
            if (s["sums"]["rows"][i].get<int>() != row)
                Fail("row " + std::to_string(i) + " indicator shows " + s["sums"]["rows"][i].dump() + ", the row sums to " + std::to_string(row));
            if (s["sums"]["cols"][i].get<int>() != col)
                Fail("column " + std::to_string(i) + " indicator shows " + s["sums"]["cols"][i].dump() + ", the column sums to " + std::to_string(col));
            for (auto [e, want, what] : {std::tuple{sums->HorizontalList_Right[i], row, "row"}, std::tuple{sums->VerticleList_Up[i], col, "column"}}) {
                if (!e || !e->_numberLable) continue;
                const std::string& text = e->_numberLable->text;
                if (text != std::to_string(want) && !(want == 0 && text.empty()))
                    Fail(std::string(what) + " " + std::to_string(i) + " label reads \"" + text + "\", the line sums to " + std::to_string(want));
            }
        }
    }

    void CheckSave(const Board& b, const std::vector<TrayShape>& tray, int score) {
        std::string error;
        auto saved = SaveManager::ReadSavedGame(kN, &error);
        if (!saved) {
            Fail("the save file cannot be read back: " + error);
            return;
        }
        if (saved->Score != score) Fail("the save file holds score " + std::to_string(saved->Score) + ", the game " + std::to_string(score));
        Board fromFile{};
        for (auto& t : saved->Grid) fromFile[t.x][t.y] = t.number;
        if (fromFile != b) Fail("the save file's board differs from the live board");
        if (saved->ShapeArray.size() != tray.size()) {
            Fail("the save file holds " + std::to_string(saved->ShapeArray.size()) + " tray shapes, the tray " + std::to_string(tray.size()));
            return;
        }
        for (size_t i = 0; i < tray.size(); ++i) {
            const auto& f = saved->ShapeArray[i];
            const size_t n = static_cast<size_t>(ShapeTileCount(static_cast<ShapeType>(tray[i].kind)));
            std::vector<int> fileNumbers(f.numbers.begin(), f.numbers.begin() + static_cast<long>(std::min(n, f.numbers.size())));
            std::vector<int> liveNumbers(tray[i].numbers.begin(), tray[i].numbers.begin() + static_cast<long>(std::min(n, tray[i].numbers.size())));
            if (f.Shape != tray[i].kind || fileNumbers != liveNumbers)
                Fail("tray shape " + std::to_string(i) + " differs between the save file and the tray");
        }
    }

    bool MakeMove(const Board& b, const std::vector<TrayShape>& tray) {
        std::vector<Placement> good, bad;
        for (auto& t : tray)
            for (int r = 0; r < kN; ++r)
                for (int c = 0; c < kN; ++c) {
                    if (Fits(b, t.kind, r, c)) {
                        Board after = b;
                        const auto cells = Footprint(t.kind, r, c);
                        for (size_t i = 0; i < cells.size(); ++i) after[cells[i][0]][cells[i][1]] = t.numbers[i];
                        int lines = 0;
                        for (int i = 0; i < kN; ++i) lines += (RowSum(after, i) == 10) + (ColSum(after, i) == 10);
                        good.push_back({t.slot, r, c, lines});
                    } else if (!b[r][c]) {
                        bad.push_back({t.slot, r, c, 0});  // the first tile over a free cell, the rest not
                    }
                }
        if (good.empty()) {
            Fail("the bot found no move though the game goes on");
            return false;
        }
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
        Placement p{};
        bool expectRejected = false;
        if (roll < 5 && !bad.empty()) {
            p = bad[std::uniform_int_distribution<size_t>(0, bad.size() - 1)(rng_)];
            expectRejected = true;
        } else if (roll < 5 + greedyShare_) {
            // Greedy now and then: the move that makes the most lines of ten, ties at random.
            std::shuffle(good.begin(), good.end(), rng_);
            p = *std::max_element(good.begin(), good.end(), [](auto& a, auto& z) { return a.lines < z.lines; });
        } else {
            p = good[std::uniform_int_distribution<size_t>(0, good.size() - 1)(rng_)];
        }
        ++move_;
        lastMove_ = p;
        auto before = r_.DumpState();
        if (verbose) std::fprintf(stderr, "soak: move %d: slot %d at %d,%d; before %s %s\n", move_, p.slot, p.row, p.col, before["board"].dump().c_str(), before["tray"].dump().c_str());
        if (!r_.Drag(p.slot, p.row, p.col)) {
            Fail("could not drag tray slot " + std::to_string(p.slot));
            return false;
        }
        // The clears cascade with a rescan a second later; the move has settled once input is back and no
        // tile is on its way out.
        StepUntil([&] { return r_.InputAllowed(); }, 60 * 10);
        auto after = r_.DumpState();
        if (expectRejected) {
            ++stats.rejectedDrops;
            if (after["board"] != before["board"] || after["score"] != before["score"] || after["tray"] != before["tray"])
                Fail("a drop that does not fit changed the game (slot " + std::to_string(p.slot) + " at " +
                     std::to_string(p.row) + "," + std::to_string(p.col) + ")");
        } else {
            ++stats.moves;
            const bool missed = after["board"] == before["board"] && after["tray"] == before["tray"];
            missedDrops_ = missed ? missedDrops_ + 1 : 0;
            if (missed)
                Fail("a drop that fits was not placed (slot " + std::to_string(p.slot) + " at " + std::to_string(p.row) +
                     "," + std::to_string(p.col) + ")");
        }
        return true;
    }

    GameRunner& r_;
    std::mt19937_64 rng_;
    int greedyShare_;
    int game_ = 0, move_ = 0;
    Placement lastMove_{};
    int missedDrops_ = 0;
};

std::string Distribution(std::vector<int> scores) {
    if (scores.empty()) return "no games";
    std::sort(scores.begin(), scores.end());
    long total = 0;
    for (int s : scores) total += s;
    std::ostringstream out;
    out << "min " << scores.front() << ", median " << scores[scores.size() / 2] << ", mean "
        << total / static_cast<long>(scores.size()) << ", max " << scores.back() << "\n  by hundreds:";
    std::map<int, int> buckets;
    for (int s : scores) ++buckets[s / 100 * 100];
    for (auto& [from, count] : buckets) out << " " << from << "-" << from + 99 << ": " << count << ";";
    return out.str();
}

TEST(Soak, TheBotPlaysWholeGamesAndEverySettledMoveIsConsistent) {
    const int games = EnvInt("ZUMLO_SOAK_GAMES", 3);
    const uint64_t seed = static_cast<uint64_t>(EnvInt("ZUMLO_SOAK_SEED", 20261223));
    RunnerOptions opts = support::Shortcuts();
    opts.seed = seed;
    opts.prefs = {{"GDPR_Consent", 2}};
    GameRunner runner(opts);
    Bot bot(runner, seed, EnvInt("ZUMLO_SOAK_GREEDY", 20));
    const bool verbose = EnvInt("ZUMLO_SOAK_VERBOSE", 0) != 0;
    bot.verbose = verbose;
    for (int g = 1; g <= games; ++g) {
        const int movesBefore = bot.stats.moves;
        const bool finished = bot.PlayGame(g);
        if (verbose)
            std::fprintf(stderr, "soak: game %d: %d moves, score %d\n", g, bot.stats.moves - movesBefore,
                         bot.stats.scores.empty() ? -1 : bot.stats.scores.back());
        if (!finished) {
            ADD_FAILURE() << "game " << g << " got stuck";
            break;
        }
    }
    std::printf("soak: seed %llu, %d games played, %d moves made, %d drops that did not fit, %d continues\n"
                "soak: scores %s\n",
                static_cast<unsigned long long>(seed), bot.stats.games, bot.stats.moves, bot.stats.rejectedDrops,
                bot.stats.continues, Distribution(bot.stats.scores).c_str());
    // Each kind of inconsistency once, with how often it was seen and where first.
    std::map<std::string, std::pair<int, std::string>> kinds;
    for (const std::string& f : bot.failures) {
        std::string kind;
        for (char ch : f.substr(f.find(": ") + 2)) kind += (ch >= '0' && ch <= '9') ? '#' : ch;
        auto& k = kinds[kind];
        if (k.first++ == 0) k.second = f;
    }
    for (auto& [kind, seen] : kinds) ADD_FAILURE() << seen.first << " x " << kind << "\n  first: " << seen.second;
    EXPECT_TRUE(bot.failures.empty()) << bot.failures.size() << " inconsistencies";
    EXPECT_EQ(bot.stats.games, games);
}

}  // namespace
}  // namespace zumlo
