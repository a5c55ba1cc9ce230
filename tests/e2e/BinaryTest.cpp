// Runs the real game binary, headless with a script and in a window under Xvfb.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "presentation/SaveManager.h"
#include "support/BinarySupport.h"

namespace fs = std::filesystem;

namespace {

using Result = zumlo::support::CommandResult;
using zumlo::support::kOnPrivateXServer;
using zumlo::support::FullBoardSave;
using zumlo::support::RunCommand;

// Gives each test a folder of its own that is deleted afterwards, also when an assertion ended the
// test early. Scripts, pictures and dumps go straight into it, and the game keeps its files in the
// "data" folder below. All runs within one test share that data folder, so a second start finds
// the preferences, save and log of the first unless the test clears them.
class Binary : public ::testing::Test {
protected:
    void SetUp() override { dir = zumlo::support::FreshTestFolder("e2e"); }
    void TearDown() override { fs::remove_all(dir); }

    std::string File(const std::string& name, const std::string& content) {
        const fs::path p = dir / name;
        // The stream is a temporary that is closed at the end of this statement, so the content is
        // on disk before the path reaches a command line.
        std::ofstream(p) << content;
        return p.string();
    }
    // The data folder is only named here. A test that wants a file to be there before the start
    // has to create the folder and the file itself.
    std::string Game(const std::string& args) const { return zumlo::support::GameCommand(dir / "data", args); }

    fs::path dir;
};

// Distinct colours in a PNG, sampled on a grid: a blank or failed frame has one or two.
int Colours(const std::string& png, int* width = nullptr, int* height = nullptr) {
    // An unreadable picture counts as 0 colours, so a check for "more than 8" also fails when no
    // screenshot was written. Width and height are left untouched in that case, which is why
    // callers start them at 0.
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return 0;
    if (width) *width = s->w;
    if (height) *height = s->h;
    // Every fourth pixel in both directions is enough to tell a drawn frame from a blank one: at
    // 540x960 that is 135 * 240 = 32400 samples. The four bytes of a pixel are compared as one
    // number.
    std::set<uint32_t> seen;
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4)
            seen.insert(*reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4));
    SDL_FreeSurface(s);
    return static_cast<int>(seen.size());
}

// Each bad input must give exit status 2, the expected wording and exactly one line of output.
// Status 2 is set apart from status 1, which other tests here expect when a script line or the
// window fails.
TEST_F(Binary, BadInputStopsBeforeTheGameWithOneClearLine) {
    struct Case {
        std::string args, expected;
    } cases[] = {
        {"--headless --frobnicate", "unknown option '--frobnicate'"},
        {"--headless --seed many", "--seed takes a whole number"},
        // Numbers that a lenient reader would wrap or take with a sign.
        {"--headless --seed ' -5'", "--seed takes a whole number, not ' -5'"},
        {"--headless --size 4294967836x960", "--size takes WxH between 120x160 and 8192x8192"},
        {"--headless --seconds ' 1e1'", "--seconds takes a number of seconds"},
        {"--headless --script " + (dir / "missing.txt").string(), "cannot read the script"},
        {"--headless --script " + File("bad.txt", "wait 1\njump 3\n"), "line 2: unknown command 'jump'"},
        {"--headless --script " + dir.string(), "cannot read the script " + dir.string() + ": it is a folder"},
        {"--headless --script /dev/zero", "the script /dev/zero is longer than"},
    };
    for (const auto& c : cases) {
        const Result r = RunCommand(Game(c.args));
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.args << "\n" << r.output;
        // Counting line ends catches both a second message and a message without its final
        // newline.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.args << "\n" << r.output;
    }
    // All the runs above shared this data folder, so one look at the end shows that none of them
    // got as far as saving a board.
    EXPECT_FALSE(fs::exists(dir / "data" / "GamePlay" / "Board.txt"));
}

TEST_F(Binary, HelpListsTheOptions) {
    // Run without a data folder or any other option: the help has to work on its own.
    const Result r = RunCommand(std::string(ZUMLO_BINARY) + " --help");
    EXPECT_EQ(r.status, 0);
    for (const char* o : {"--headless", "--data-dir", "--seed", "--script", "--screenshot", "--dump-state"})
        EXPECT_NE(r.output.find(o), std::string::npos) << o;
}

TEST_F(Binary, VersionNamesTheBuild) {
    const Result r = RunCommand(std::string(ZUMLO_BINARY) + " --version");
    EXPECT_EQ(r.status, 0);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(r.output.rfind("zumlo ", 0), 0u) << r.output;
    EXPECT_NE(r.output.find_first_of("0123456789"), std::string::npos) << r.output;
}

// Three starts share one data folder: a quiet one, a verbose one and one with damaged preferences.
// The order matters, because the second start is also the proof that the first one's log is kept.
TEST_F(Binary, AnOfflineStartIsQuietOnTheConsoleAndEveryLineIsInTheLogFile) {
    const fs::path log = dir / "data" / "zumlo.log";
    const Result quiet = RunCommand(Game("--headless --seconds 1"));
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output, "");
    std::ifstream in(log);
    std::ostringstream first;
    // The log is read into memory now, because the next start moves it to another name.
    first << in.rdbuf();
    // Each after its time and level.
    for (const char* line : {"Z INFO  ======================== Remote updated  =======  \n", "Z INFO    \n",
                             "Z INFO json: Error: ", "Z INFO True =================================== GB\n"})
        EXPECT_NE(first.str().find(line), std::string::npos) << line << "\n" << first.str();

    const Result verbose = RunCommand(Game("--headless --seconds 1 --verbose"));
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    // With --verbose the same kind of line that went only to the log before must show up on the
    // console.
    EXPECT_NE(verbose.output.find("json: Error: "), std::string::npos) << verbose.output;
    std::ifstream kept(log.string() + ".1");
    std::ostringstream previous;
    previous << kept.rdbuf();
    // The earlier log must be kept under the name with ".1" added, byte for byte, so the new start
    // neither appended to it nor cut it short.
    EXPECT_EQ(previous.str(), first.str());

    // Trouble still reaches the console: a damaged preferences file is one warning.
    std::ofstream(dir / "data" / "Preferences.json") << "{ not json";
    const Result damaged = RunCommand(Game("--headless --seconds 1"));
    ASSERT_EQ(damaged.status, 0) << damaged.output;
    EXPECT_NE(damaged.output.find("is damaged"), std::string::npos) << damaged.output;
    // Only the warning may come through. The everyday failure of an offline start is still kept
    // off the console, since this run is not verbose.
    EXPECT_EQ(damaged.output.find("json: Error: "), std::string::npos) << damaged.output;
}

// The whole path of a headless run: preferences, menu, one move, then a picture and a state dump
// to judge it by.
TEST_F(Binary, HeadlessScriptPlaysAMoveAndLeavesASaveAndAPicture) {
    const std::string shot = (dir / "shot.png").string(), state = (dir / "state.json").string();
    // The waits give screens and animations time to finish before the next line acts on them. The
    // drag puts the shape from tray slot 0 at row 0, column 0, and the picture and the dump are
    // taken only after it has settled.
    const std::string script = File("play.txt",
                                    "pref Tutorial 1\n"
                                    "pref GDPR_Consent 2\n"
                                    "wait 1\n"
                                    "tap Play\n"
                                    "wait 1\n"
                                    "drag 0 0 0\n"
                                    "wait 1.5\n"
                                    "screenshot " +
                                        shot +
                                        "\n"
                                        "dump " +
                                        state +
                                        "\n"
                                        "quit\n");
    // The fixed seed deals the same shapes in every run, so the first shape fits the corner each
    // time and the checks below do not depend on luck.
    const Result r = RunCommand(Game("--headless --seed 3 --script " + script));
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0;
    EXPECT_GT(Colours(shot, &w, &h), 8);
    // No --size was given, so the picture must have the default size of 540x960. A headless run
    // has to draw at full size as well.
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    std::ifstream in(state);
    // With false as the last argument the parser returns a discarded value instead of throwing, so
    // a missing or broken dump fails the check below rather than ending the test with an
    // exception.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_GT(j["score"].get<int>(), 0) << j.dump();
    EXPECT_TRUE(j["saveFile"].get<bool>()) << j.dump();
    EXPECT_FALSE(j["board"].empty()) << j.dump();
    // One entry for each place of the 6 by 6 board, filled or not, unlike "board", which lists the
    // tiles.
    EXPECT_EQ(j["cells"].size(), 36u);
}

// A line that cannot be done is named and the rest of the script still plays; the run then ends with status 1,
// so that a scripted check cannot pass by accident. A drop the game refuses is the game's answer, not a failure.
TEST_F(Binary, AScriptLineThatCannotBeDoneEndsTheFinishedRunWithStatus1) {
    struct Case {
        const char* what;
        std::string lines;
        int status;
        std::string message;  // "" = nothing on the console
    };
    const Case cases[] = {
        {"every line done", "drag 0 0 0\n", 0, ""},
        {"a drop the game refuses", "drag 0 0 0\ndrag 1 0 0\n", 0, ""},
        {"a button that is not shown", "tap Nowhere\n", 1, "script line 5: no shown button 'Nowhere'"},
        {"a button behind a screen", "wait 1\ntap Pause\nwait 0.5\ntap Pause\n", 1,
         "script line 8: button 'Pause' is behind another screen or box: the tap went to what covers it"},
        {"a drag from an empty slot", "drag 0 0 0\ndrag 0 3 3\n", 1, "script line 6: tray slot 0 is empty"},
        {"a carry from an empty slot", "drag 0 0 0\ncarry 0 3 3\nrelease\n", 1, "script line 6: tray slot 0 is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path state = dir / "state.json";
        // Removing the old dump makes its existence at the end proof of this run, not of the case
        // before.
        fs::remove(state);
        // A board saved by the previous case would otherwise be continued, and neither the tray
        // nor the free cells would match what the case expects.
        fs::remove_all(dir / "data");
        const std::string script = File("lines.txt", "pref Tutorial 1\npref GDPR_Consent 2\nwait 1\ntap Play\n" +
                                                         c.lines + "wait 1\ndump " + state.string() + "\n");
        const Result r = RunCommand(Game("--headless --seed 3 --script " + script));
        EXPECT_EQ(r.status, c.status) << r.output;
        if (c.message.empty())
            EXPECT_EQ(r.output, "");
        else
            EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // The dump is the script's last line, after the failing one, so the file is there only if
        // the script went on.
        EXPECT_TRUE(fs::exists(state)) << "the lines after the failed one were played";
    }
}

// The same start and picture as a headless run, but through a real window on a private X server.
// The test is skipped where Xvfb is not installed.
TEST_F(Binary, WindowUnderXvfbShowsTheGame) {
    if (RunCommand("command -v Xvfb").status != 0) GTEST_SKIP() << "Xvfb is not installed";
    const std::string shot = (dir / "window.png").string();
    const std::string script = File("window.txt", "wait 1\nscreenshot " + shot + "\nquit\n");
    const Result r = RunCommand(kOnPrivateXServer + Game("--script " + script));
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0;
    EXPECT_GT(Colours(shot, &w, &h), 8) << r.output;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
}

// Where no display can be reached SDL would still start, on its offscreen driver: the game would play on where
// nobody sees it. It says why instead, and ends.
TEST_F(Binary, AWindowRunWithNoDisplaySaysSoAndEnds) {
    // SDL's console driver can show a window through a GPU device: only a machine without one has no display.
    if (fs::exists("/dev/dri")) GTEST_SKIP() << "this machine has a GPU device, a display of its own for SDL";
    const fs::path runtime = dir / "runtime";  // no Wayland socket in it
    // The folder has to exist and stay empty: Wayland clients look for their socket in
    // XDG_RUNTIME_DIR, and pointing the variable here hides a desktop the tests may be running on.
    fs::create_directories(runtime);
    const std::string script = File("short.txt", "wait 0.2\nquit\n");
    // Every way to a display is taken away, and SDL_VIDEODRIVER is unset too, so that a driver
    // chosen in the caller's environment cannot decide the outcome. Sound goes to SDL's dummy
    // driver.
    const Result r =
        RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" + runtime.string() +
                   " SDL_AUDIODRIVER=dummy " + Game("--script " + script));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("zumlo: cannot open the window: there is no display to show it on"), std::string::npos)
        << r.output;
}

TEST_F(Binary, WindowUnderXvfbCarriesTheTitleTheIconAndTheLaunchersWindowClass) {
    if (RunCommand("command -v Xvfb && command -v xprop && command -v xwininfo").status != 0)
        GTEST_SKIP() << "Xvfb or the X utilities are not installed";
    // The long wait only keeps the window open while the shell script looks at it. The script ends
    // the game with kill, normally long before the 60 seconds are over.
    const std::string script = File("stay.txt", "wait 60\nquit\n");
    const std::string log = (dir / "data" / "zumlo.log").string();
    // Looks at the window while the game runs (the icon comes a moment after the window), then closes it. When no
    // such window comes, the game's status, the windows there are and the game's log go into the failure message.
    const std::string look = File(
        "look.sh", Game("--script " + script) +
                       " &\n"
                       "game=$!\n"
                       "found=\n"
                       "for i in $(seq 600); do\n"
                       "  kill -0 $game 2> /dev/null || break\n"
                       "  id=$(xwininfo -root -tree | awk '/\"Zumlo\"/ {print $1; exit}')\n"
                       "  if [ -n \"$id\" ] && xprop -id \"$id\" _NET_WM_ICON | grep -q Icon; then found=1; break; fi\n"
                       "  sleep 0.1\n"
                       "done\n"
                       "if [ -n \"$found\" ]; then\n"
                       "  xprop -id \"$id\" WM_NAME WM_CLASS _NET_WM_ICON | head -n 4\n"
                       "  kill $game\n"
                       "else\n"
                       "  kill $game 2> /dev/null\n"
                       "  wait $game\n"
                       "  echo \"no window with a title and an icon; the game ended with status $?\"\n"
                       "  xwininfo -root -tree\n"
                       "  cat " +
                       log +
                       "\n"
                       "fi\n");
    // The shell script as a whole runs on the private server, so the game and the tools that
    // inspect it share one display.
    const Result r = RunCommand(kOnPrivateXServer + "sh " + look);
    // An assertion rather than an expectation: without the window the other properties cannot be
    // there either, and the output printed here already holds the status and the log.
    ASSERT_NE(r.output.find("WM_NAME(STRING) = \"Zumlo\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("WM_CLASS(STRING) = \"" ZUMLO_APP_ID "\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Icon (128 x 128)"), std::string::npos) << r.output;
}

// Starts from a prepared save, so that a single drag completes a row: 3 + 3 + 4 = 10. Score, board
// and sums are then read from the dump.
TEST_F(Binary, WindowUnderXvfbPlaysAMoveThatClearsARow) {
    if (RunCommand("command -v Xvfb").status != 0) GTEST_SKIP() << "Xvfb is not installed";
    // A saved game: 3 and 3 at the left of the bottom row, a single 4 in the tray.
    fs::create_directories(dir / "data" / "GamePlay");
    // The text goes through Scramble, since that is the form in which the game reads its save
    // file. In "Grid", x is the row and y the column, so the two 3s lie in row 0, columns 0 and 1,
    // and column 2 is next to them.
    std::ofstream(dir / "data" / "GamePlay" / "Board.txt")
        << zumlo::SaveText::Scramble(R"({"Score":5,"Grid":[{"x":0,"y":0,"number":3},{"x":0,"y":1,"number":3}],)"
                                     R"("ShapeArray":[{"Shape":0,"ShapeNumbers":{"0":4}}]})");
    const std::string before = (dir / "before.png").string(), mid = (dir / "mid.png").string(),
                      state = (dir / "state.json").string();
    // With nowait the script goes on while the drag is still running, so the picture 0.15 s later
    // is taken in the middle of the move. The 2 s before the dump let the drop and the clearing
    // finish.
    const std::string script = File("clear.txt",
                                    "pref Tutorial 1\npref GDPR_Consent 2\nwait 0.5\ntap Play\nwait 0.6\n"
                                    "screenshot " +
                                        before +
                                        "\n"
                                        "drag 0 0 2 nowait\nwait 0.15\nscreenshot " +
                                        mid +
                                        "\n"
                                        "wait 2\ndump " +
                                        state + "\nquit\n");
    const Result r = RunCommand(kOnPrivateXServer + Game("--script " + script));
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(state);
    const auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.output;
    // 5 saved + 1 for the placed tile + 10 for the cleared row; the row is empty again.
    EXPECT_EQ(j["score"].get<int>(), 16) << j.dump();
    for (auto& cell : j["board"]) EXPECT_NE(cell["row"].get<int>(), 0) << j.dump();
    EXPECT_EQ(j["sums"]["rows"][0].get<int>(), 0) << j.dump();
    EXPECT_GT(Colours(before), 8);
    EXPECT_GT(Colours(mid), 8);
}

// A file that is missing or not JSON comes back as a discarded value, without an exception.
// Callers should check is_discarded() before they look inside.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// Compares whole names against the list of screens in a state dump, so "GameOver" would not match
// "GameOverScreen".
bool Shows(const nlohmann::json& state, const std::string& screen) {
    for (auto& s : state["screens"])
        if (s == screen) return true;
    return false;
}

// Starts from a full board, where the game is already over, takes the offer to continue, sits
// through the video and checks that play goes on with the score kept. Four dumps follow the way:
// the offer, two moments in the video, and the game afterwards.
TEST_F(Binary, WindowUnderXvfbContinuesAnEndedGameAfterARewardedVideo) {
    if (RunCommand("command -v Xvfb").status != 0) GTEST_SKIP() << "Xvfb is not installed";
    fs::create_directories(dir / "data" / "GamePlay");
    // The 77 is the saved score, chosen here and expected again after the video, so a continued
    // game that started from 0 would be noticed.
    std::ofstream(dir / "data" / "GamePlay" / "Board.txt") << FullBoardSave(77);
    // A short video that always fills.
    std::ofstream(dir / "data" / "adnetwork.json") << R"({"rewarded": {"loadLatency": 0.5, "fill": 1.0, "length": 1}})";
    auto at = [&](const char* name) { return (dir / name).string(); };
    // The first two dumps after the tap fall at about 0.3 s and 0.7 s, both within the 1 s video.
    // Another 1.2 s passes before Close is tapped, by which time the video is over. Script waits
    // must keep running while the game clock is stopped, otherwise the script would never reach
    // its next line.
    const std::string script =
        File("continue.txt",
             "pref Tutorial 1\npref GDPR_Consent 2\n"
             "wait 7\ntap Play\nwait 0.8\n"
             "dump " +
                 at("offer.json") + "\nscreenshot " + at("offer.png") +
                 "\ntap Continue\nwait 0.3\n"
                 "dump " +
                 at("video.json") + "\nscreenshot " + at("video.png") + "\nwait 0.4\ndump " + at("video-later.json") +
                 "\nwait 1.2\ntap Close\nwait 1\n"
                 "dump " +
                 at("after.json") + "\nquit\n");
    const Result r = RunCommand(kOnPrivateXServer + Game("--script " + script));
    ASSERT_EQ(r.status, 0) << r.output;
    const auto offer = ReadJson(at("offer.json")), video = ReadJson(at("video.json")),
               later = ReadJson(at("video-later.json")), after = ReadJson(at("after.json"));
    // All four dumps are checked before any is used, because reading fields from a discarded value
    // would not give a useful failure.
    ASSERT_FALSE(offer.is_discarded() || video.is_discarded() || later.is_discarded() || after.is_discarded())
        << r.output;
    EXPECT_TRUE(Shows(offer, "GameOverConfirm")) << offer["screens"].dump();
    // The game has ended, so there must be no save left to resume while the offer is open.
    EXPECT_FALSE(offer["saveFile"].get<bool>());
    // The video plays in front of the game, and the game clock stands still for as long as it does. (How
    // far the clock got while the tap opened it depends on how fast the machine draws its frames.)
    EXPECT_TRUE(video["fullScreenView"].get<bool>());
    EXPECT_TRUE(later["fullScreenView"].get<bool>());
    // Exact equality is right here even for doubles: a clock that stands still keeps the very same
    // value, and any difference means that it moved.
    EXPECT_EQ(later["time"].get<double>(), video["time"].get<double>()) << "the game ran under the video";
    EXPECT_FALSE(after["fullScreenView"].get<bool>());
    // Continuing clears the board and deals a full tray of three shapes, while the score stays.
    // Both the offer and the menu must be gone.
    EXPECT_TRUE(after["board"].empty()) << after["board"].dump();
    EXPECT_EQ(after["score"].get<int>(), 77);
    EXPECT_EQ(after["tray"].size(), 3u);
    EXPECT_FALSE(Shows(after, "GameOverConfirm")) << after["screens"].dump();
    EXPECT_FALSE(Shows(after, "MainMenu")) << after["screens"].dump();
    EXPECT_GT(Colours(at("video.png")), 4);
}

// Without a video the game's result card opens 1.25 s after the end, with the game's figures; Home leads on
// to the menu, which does not celebrate the new best a second time.
TEST_F(Binary, WithoutAVideoTheResultCardOpensASecondAndAQuarterAfterTheEnd) {
    fs::create_directories(dir / "data" / "GamePlay");
    std::ofstream(dir / "data" / "GamePlay" / "Board.txt") << FullBoardSave(12);
    // A fill of 0 means no rewarded video is ever available, so the offer to continue has to be
    // left out and the result card comes instead.
    std::ofstream(dir / "data" / "adnetwork.json") << R"({"rewarded": {"fill": 0.0}})";
    auto at = [&](const char* name) { return (dir / name).string(); };
    // The first two dumps lie on either side of the 1.25 s: one 1.1 s after Play, the other 0.3 s
    // later at 1.4 s. Moving either wait past that mark would make the test fail or prove nothing.
    // The last dump is taken once Menu has led away from the card.
    const std::string script = File("end.txt",
                                    "pref Tutorial 1\npref GDPR_Consent 2\n"
                                    "wait 7\ntap Play\nwait 1.1\n"
                                    "dump " +
                                        at("before.json") +
                                        "\nwait 0.3\n"
                                        "dump " +
                                        at("after.json") + "\nwait 0.5\ntap Menu\nwait 1\ndump " + at("menu.json") +
                                        "\nquit\n");
    const Result r = RunCommand(Game("--headless --script " + script));
    ASSERT_EQ(r.status, 0) << r.output;
    const auto before = ReadJson(at("before.json")), after = ReadJson(at("after.json")),
               menu = ReadJson(at("menu.json"));
    // Before the card opens, nothing else may take its place: no menu, and no offer, as there is
    // no video to pay for it.
    EXPECT_FALSE(Shows(before, "MainMenu")) << before["screens"].dump();
    EXPECT_FALSE(Shows(before, "GameOverScreen")) << before["screens"].dump();
    EXPECT_FALSE(Shows(before, "GameOverConfirm")) << before["screens"].dump();
    EXPECT_TRUE(Shows(after, "GameOverScreen")) << after["screens"].dump();
    EXPECT_FALSE(Shows(after, "MainMenu")) << after["screens"].dump();
    // The folder is new, so there is no earlier best and 12 points are a record. The card's figure
    // is compared as the text it shows, the stored best as a number.
    EXPECT_EQ(after["gameOverCard"]["result"], "New Best Score");
    EXPECT_EQ(after["gameOverCard"]["newBest"], "12");
    EXPECT_EQ(after["bestScore"].get<int>(), 12);
    EXPECT_TRUE(Shows(menu, "MainMenu")) << menu["screens"].dump();
    EXPECT_FALSE(Shows(menu, "GameOverScreen")) << menu["screens"].dump();
    // The dump has this entry only while the card is open, so its absence shows that the card was
    // closed, not just covered by the menu.
    EXPECT_FALSE(menu.contains("gameOverCard"));
}

}  // namespace
