// A seeded bot plays whole games through the real input path (drags as a finger makes them) and checks, at
// every settled move, what a player and the save file must agree on. It answers the continue offer every way
// and fails when a path it walks (clears, cascades, each answer to the offer) was never taken.
// ZUMLO_SOAK_GAMES sets how many games (a few by default); ZUMLO_SOAK_SEED the first seed.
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

#include "app/GameRunner.h"
#include "game/GameManager.h"
#include "game/GameOver_Confirm_Handler.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "game/SumElement.h"
#include "game/SumManager.h"
#include "model/Shapes.h"
#include "platform/device/Application.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Widget.h"
#include "presentation/SaveManager.h"
#include "services/AdScreen.h"
#include "support/GameSupport.h"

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

// The ways the bot answers a continue offer. Every four offers get all four in a random order, so even a
// short soak answers it each way.
enum class Answer { Continue, Decline, RunOut, CloseVideoEarly };

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

class Bot {
public:
    // `greedyShare`: percent of moves that go for the most lines of ten; the rest are random fits.
    Bot(GameRunner& runner, uint64_t seed, int greedyShare) : r_(runner), rng_(seed), greedyShare_(greedyShare) {}

    struct Stats {
        int games = 0, moves = 0, rejectedDrops = 0;
        int clears = 0, cascades = 0;  // moves that cleared a line; those whose clear brought on another
        int continues = 0, declines = 0, runOuts = 0, earlyVideoCloses = 0, endsWithoutOffer = 0;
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
            if (!StepUntil(
                    [&] {
                        if (Application::takeoverActive() && r_.FindButton("Close")) r_.Tap("Close");
                        return !Application::takeoverActive();
                    },
                    60 * 60)) {
                Fail("a full-screen view stayed in front for a minute");
                return false;
            }
            if (missedDrops_ >= 10) {
                Fail("ten drops in a row that fit were not placed");
                return false;
            }
            auto s = r_.DumpState();
            const int score = s["score"].get<int>();
            if (score < lastScore)
                Fail("the score fell from " + std::to_string(lastScore) + " to " + std::to_string(score));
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
                std::fprintf(
                    stderr, "  the board's own scan for kind %d: %s\n", t["shape"].get<int>(),
                    GridManager::_instance->CanPlace_ShapeType(t["shape"].get<int>()) ? "fits" : "does not fit");
            std::fprintf(stderr, "  last move: slot %d at %d,%d\n", lastMove_.slot, lastMove_.row, lastMove_.col);
            for (auto& row : GridManager::GridArray)
                for (GridElement* cell : row)
                    for (Transform* ch : cell->transform().children())
                        std::fprintf(stderr, "  cell %s holds %s%s (tile ref %s)\n", cell->gameObject()->name.c_str(),
                                     ch->gameObject()->name.c_str(),
                                     ch->gameObject()->destroyPending() ? " (going)" : "",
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
            const bool menu = StepUntil(
                [&] {
                    if (r_.FindButton("Accept")) r_.Tap("Accept");
                    if (r_.FindButton("Close")) r_.Tap("Close");  // a full-screen ad between games
                    if (r_.FindButton("NoBtn")) r_.Tap("NoBtn");  // the rating prompt: not now
                    return r_.FindButton("Play") != nullptr && !r_.FindButton("Close") &&
                           !Application::takeoverActive();
                },
                60 * 30);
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

    // After the end: answer the continue offer when there is one, check the result card, and leave it by its
    // Home for the menu.
    bool FinishGame(int score) {
        // The offer slides in a quarter of a second after the end when a video is ready; the card otherwise.
        if (!StepUntil([&] { return OfferUp() || CardUp(); }, 60 * 5)) {
            Fail("neither the continue offer nor the result card came after the end");
            return false;
        }
        if (OfferUp()) {
            switch (AnswerOffer(score)) {
                case Outcome::Continued: return PlayOn();
                case Outcome::Ended: break;
                case Outcome::Stuck: return false;
            }
        } else {
            ++stats.endsWithoutOffer;
        }
        ++stats.games;
        stats.scores.push_back(score);
        // A full-screen ad may come in front of the card: the player closes it once it lets them.
        if (!StepUntil(
                [&] {
                    if (GameObject* close = VideoClose()) TapAt(close);
                    return CardUp() && !Application::takeoverActive();
                },
                60 * 120))
            return Fail("no result card after the end"), false;
        const nlohmann::json card = r_.DumpState()["gameOverCard"];
        const std::string shown = card.value("newBest", "").empty() ? card.value("score", "") : card.value("newBest", "");
        if (shown != std::to_string(score)) Fail("the result card shows " + shown + " for a game of " + std::to_string(score));
        r_.Step(60);  // its buttons slide in
        // An ad that comes in front of the card as the tap lands takes the tap: the player closes it and taps
        // again. The menu may come with the rating prompt over it; the next start answers that.
        auto menuUp = [&] { return r_.ctx().Named("MainMenu")->activeInHierarchy(); };
        for (int attempt = 0; attempt < 4 && !menuUp(); ++attempt) {
            StepUntil(
                [&] {
                    if (GameObject* close = VideoClose()) TapAt(close);
                    return !Application::takeoverActive();
                },
                60 * 120);
            if (r_.Tap("Menu")) StepUntil(menuUp, 60 * 2);
        }
        if (!menuUp()) return Fail("no main menu after the result card"), false;
        return true;
    }
    bool CardUp() { return r_.FindButton("Replay") != nullptr; }

    enum class Outcome { Continued, Ended, Stuck };

    Outcome AnswerOffer(int score) {
        // A finger lands where a button is: the bot answers once the panel has slid into place.
        if (!StepUntil([&] { return OfferInPlace(); }, 60)) {
            Fail("the continue offer never settled in place");
            return Outcome::Stuck;
        }
        const nlohmann::json board = r_.DumpState()["board"];
        Answer answer = NextAnswer();
        for (;;) {
            if (answer == Answer::RunOut) {
                if (!StepUntil([&] { return !OfferUp(); }, 60 * 5)) {
                    Fail("the continue offer's countdown did not run out");
                    return Outcome::Stuck;
                }
                if (Bar() > 0) Fail("the continue offer went with its countdown still running");
                ++stats.runOuts;
                return Outcome::Ended;
            }
            // Some thought first, while most of the countdown is still left.
            const float secondsLeft = Bar() / GameOver_Confirm_Handler::BarSpeed;
            StepUntil([] { return false; },
                      std::uniform_int_distribution<int>(0, static_cast<int>(secondsLeft * 60 * 0.6f))(rng_));
            if (answer == Answer::Decline) {
                if (!TapAt(OfferButton("Close"))) return Outcome::Stuck;
                // The panel slides out downwards: the tap was taken.
                if (!StepUntil([&] { return !OfferUp() || PanelY() < GameOver_Confirm_Handler::ShownPosition.y - 1; },
                               5)) {
                    Fail("tapping the continue offer's close button did nothing");
                    return Outcome::Stuck;
                }
                if (!StepUntil([&] { return !OfferUp(); }, 60 * 2)) {
                    Fail("the declined continue offer stayed");
                    return Outcome::Stuck;
                }
                ++stats.declines;
                return Outcome::Ended;
            }
            if (!TapAt(OfferButton("Continue"))) return Outcome::Stuck;
            if (!StepUntil([] { return Application::takeoverActive(); }, 10)) {
                Fail("tapping Continue on the offer did not start the video");
                return Outcome::Stuck;
            }
            auto& ads = ads::AdNetwork::Get();
            if (answer == Answer::CloseVideoEarly) {
                // Closed before its reward: the offer is back with what is left of its countdown, and the
                // game is as it was.
                const int watch =
                    std::uniform_int_distribution<int>(0, static_cast<int>(ads.openAd().secondsLeft * 60 * 0.8f))(rng_);
                StepUntil([] { return false; }, watch);
                if (ads.openAd().rewardEarned || !TapAt(VideoClose())) {
                    Fail("the video could not be closed before its reward");
                    return Outcome::Stuck;
                }
                if (!StepUntil([] { return !Application::takeoverActive(); }, 10)) {
                    Fail("the closed video stayed in front");
                    return Outcome::Stuck;
                }
                r_.Step(2);
                const auto s = r_.DumpState();
                if (!OfferUp()) Fail("a video closed before its reward ended the continue offer");
                if (s["board"] != board || s["score"].get<int>() != score)
                    Fail("a video closed before its reward changed the game");
                ++stats.earlyVideoCloses;
                if (!OfferUp()) return Outcome::Stuck;
                // No other video is ready yet: close the offer or let it run out.
                answer = std::uniform_int_distribution<int>(0, 1)(rng_) ? Answer::Decline : Answer::RunOut;
                continue;
            }
            // Watched to its reward, then closed: the board comes back empty with the score kept.
            if (!StepUntil([&] { return ads.openAd().rewardEarned && VideoClose(); }, 60 * 60)) {
                Fail("the video earned no reward in a minute");
                return Outcome::Stuck;
            }
            TapAt(VideoClose());
            if (!StepUntil(
                    [&] {
                        return !Application::takeoverActive() && r_.InputAllowed() && LiveBoardEmpty() &&
                               TrayCount() == 3;
                    },
                    60 * 5)) {
                Fail("no empty board to play on after the video's reward");
                return Outcome::Stuck;
            }
            if (OfferUp()) Fail("the continue offer stayed after the video's reward");
            const int kept = r_.DumpState()["score"].get<int>();
            if (kept != score)
                Fail("continuing changed the score from " + std::to_string(score) + " to " + std::to_string(kept));
            ++stats.continues;
            return Outcome::Continued;
        }
    }

    Answer NextAnswer() {
        if (answers_.empty()) {
            answers_ = {Answer::Continue, Answer::Decline, Answer::RunOut, Answer::CloseVideoEarly};
            std::shuffle(answers_.begin(), answers_.end(), rng_);
        }
        const Answer a = answers_.back();
        answers_.pop_back();
        return a;
    }

    static GameObject* OfferPanel() {
        return GameOver_Confirm_Handler::_instance ? GameOver_Confirm_Handler::_instance->gameObject() : nullptr;
    }
    static bool OfferUp() { return OfferPanel() && OfferPanel()->activeInHierarchy(); }
    static float PanelY() { return OfferPanel()->transform.localPosition.y; }
    static bool OfferInPlace() {
        return OfferUp() && OfferPanel()->transform.localPosition == GameOver_Confirm_Handler::ShownPosition;
    }
    static float Bar() { return GameOver_Confirm_Handler::_instance->_barSprite->fillAmount(); }
    // The offer's own button: the video's close button has the same name.
    GameObject* OfferButton(const std::string& name) {
        GameObject* b = OfferUp() ? OfferPanel()->FindChild(name) : nullptr;
        if (!b || !b->activeInHierarchy()) Fail("the continue offer has no " + name + " button");
        return b && b->activeInHierarchy() ? b : nullptr;
    }
    // The full-screen ad's close button while it may be closed.
    static GameObject* VideoClose() {
        AdScreen* screen = AdScreen::Instance();
        GameObject* close = screen ? screen->closeButton : nullptr;
        return Application::takeoverActive() && close && close->activeInHierarchy() ? close : nullptr;
    }
    bool TapAt(GameObject* button) {
        if (!button) return false;
        const Vec3 at = r_.UIPosition(button);
        r_.Press(at.x, at.y);
        r_.Release(at.x, at.y);
        return true;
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
        for (auto& t : s["tray"])
            out.push_back({t["slot"].get<int>(), t["shape"].get<int>(), t["numbers"].get<std::vector<int>>()});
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
                if (children > 1)
                    Fail("cell (" + std::to_string(r) + "," + std::to_string(c) + ") holds " +
                         std::to_string(children) + " tiles");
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
                Fail("row " + std::to_string(i) + " indicator shows " + s["sums"]["rows"][i].dump() +
                     ", the row sums to " + std::to_string(row));
            if (s["sums"]["cols"][i].get<int>() != col)
                Fail("column " + std::to_string(i) + " indicator shows " + s["sums"]["cols"][i].dump() +
                     ", the column sums to " + std::to_string(col));
            for (auto [e, want, what] : {std::tuple{sums->HorizontalList_Right[i], row, "row"},
                                         std::tuple{sums->VerticleList_Up[i], col, "column"}}) {
                if (!e || !e->_numberLable) continue;
                const std::string& text = e->_numberLable->text;
                if (text != std::to_string(want) && !(want == 0 && text.empty()))
                    Fail(std::string(what) + " " + std::to_string(i) + " label reads \"" + text +
                         "\", the line sums to " + std::to_string(want));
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
        if (saved->Score != score)
            Fail("the save file holds score " + std::to_string(saved->Score) + ", the game " + std::to_string(score));
        Board fromFile{};
        for (auto& t : saved->Grid) fromFile[t.x][t.y] = t.number;
        if (fromFile != b) Fail("the save file's board differs from the live board");
        if (saved->ShapeArray.size() != tray.size()) {
            Fail("the save file holds " + std::to_string(saved->ShapeArray.size()) + " tray shapes, the tray " +
                 std::to_string(tray.size()));
            return;
        }
        for (size_t i = 0; i < tray.size(); ++i) {
            const auto& f = saved->ShapeArray[i];
            const size_t n = static_cast<size_t>(ShapeTileCount(static_cast<ShapeType>(tray[i].kind)));
            std::vector<int> fileNumbers(f.numbers.begin(),
                                         f.numbers.begin() + static_cast<long>(std::min(n, f.numbers.size())));
            std::vector<int> liveNumbers(
                tray[i].numbers.begin(),
                tray[i].numbers.begin() + static_cast<long>(std::min(n, tray[i].numbers.size())));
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
        if (verbose)
            std::fprintf(stderr, "soak: move %d: slot %d at %d,%d; before %s %s\n", move_, p.slot, p.row, p.col,
                         before["board"].dump().c_str(), before["tray"].dump().c_str());
        if (!r_.Drag(p.slot, p.row, p.col)) {
            Fail("could not drag tray slot " + std::to_string(p.slot));
            return false;
        }
        // The clears cascade with a rescan a second later; the move has settled once input is back and no
        // tile is on its way out, or once it has ended the game (the offer's countdown runs from then).
        StepUntil([&] { return r_.InputAllowed() || GameManager::_instance->isGameOver; }, 60 * 10);
        auto after = r_.DumpState();
        if (expectRejected) {
            ++stats.rejectedDrops;
            if (after["board"] != before["board"] || after["score"] != before["score"] ||
                after["tray"] != before["tray"])
                Fail("a drop that does not fit changed the game (slot " + std::to_string(p.slot) + " at " +
                     std::to_string(p.row) + "," + std::to_string(p.col) + ")");
        } else {
            ++stats.moves;
            const bool missed = after["board"] == before["board"] && after["tray"] == before["tray"];
            if (!missed) {
                // One clear a wave: more than one means the rescan found another line.
                const int waves = GridManager::_instance->_multiplier;
                stats.clears += waves >= 1;
                stats.cascades += waves >= 2;
            }
            missedDrops_ = missed ? missedDrops_ + 1 : 0;
            if (missed)
                Fail("a drop that fits was not placed (slot " + std::to_string(p.slot) + " at " +
                     std::to_string(p.row) + "," + std::to_string(p.col) + ")");
        }
        return true;
    }

    GameRunner& r_;
    std::mt19937_64 rng_;
    int greedyShare_;
    int game_ = 0, move_ = 0;
    Placement lastMove_{};
    int missedDrops_ = 0;
    std::vector<Answer> answers_;  // the rest of the current four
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
    const Bot::Stats& st = bot.stats;
    std::printf(
        "soak: seed %llu, %d games played, %d moves made, %d drops that did not fit\n"
        "soak: %d moves cleared lines, %d of them cascaded\n"
        "soak: continue offers: %d continued, %d declined, %d ran out, %d videos closed before the reward, "
        "%d ends with no video to offer\n"
        "soak: scores %s\n",
        static_cast<unsigned long long>(seed), st.games, st.moves, st.rejectedDrops, st.clears, st.cascades,
        st.continues, st.declines, st.runOuts, st.earlyVideoCloses, st.endsWithoutOffer,
        Distribution(st.scores).c_str());
    // Every path the bot is there to walk, walked at least once: one never taken is not soaked at all.
    const std::pair<const char*, int> paths[] = {
        {"a game played to its end", st.games},
        {"a drop that does not fit", st.rejectedDrops},
        {"a move that clears a line", st.clears},
        {"a clear that cascades", st.cascades},
        {"a continue through a watched video", st.continues},
        {"a declined continue offer", st.declines},
        {"a continue offer left to run out", st.runOuts},
        {"a video closed before its reward", st.earlyVideoCloses},
    };
    for (const auto& [path, times] : paths)
        EXPECT_GT(times, 0) << "the soak never took " << path << " in " << games << " games";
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
