// The game's pictures stay as they were: a table of frames (menu, play, a clear in mid-flight, pause, settings,
// every theme, a tall phone, a desktop window, the continue offer after a closed video and the rating box) kept as text
// beside the pictures the drawing code made of them, drawn again now and compared pixel by pixel. Edges may differ a
// little (anti-aliasing), nothing else.
//
// To make the table again after a change that is meant to alter the pictures:
//   ZUMLO_CAPTURE_PICTURES=tests/frontend/pictures build/debug/zumlo_tests_frontend --gtest_filter='PictureTable.*'
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FrameFile.h"
#include "PictureFixture.h"
#include "app/GameRunner.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/SumManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileElement.h"
#include "pieces/TileManager.h"
#include "platform/sdl/Offscreen.h"
#include "platform/services/AdNetwork.h"
#include "presentation/Load_Manager.h"
#include "platform/storage/PrefKeys.h"
#include "presentation/SaveManager.h"
#include "presentation/SavedGame.h"
#include "services/AppRater.h"
#include "services/Custom_IDN.h"

namespace zumlo {
namespace {

const std::string kTableDir = std::string(ZUMLO_SOURCE_DIR) + "/tests/frontend/pictures";

struct Entry {
    std::string name;
    int width, height;
    int shrink;  // the picture is kept this many times smaller than drawn
};

// ---------------------------------------------------------------------------------------------------------------
// Making the frames (capture mode only)

RunnerOptions Options(int theme, int w, int h) {
    RunnerOptions o;
    o.seed = 3;
    o.width = w;
    o.height = h;
    o.tutorialDone = true;
    o.consentAnswered = true;
    o.prefs = {{PrefKeys::GDPR_Consent.name, PrefKeys::ConsentAccepted}, {PrefKeys::CurrentTheme.name, theme}};
    return o;
}

void NoAds(GameRunner& r) {
    std::ofstream(r.dataDir() + "/remote_settings.json") << R"({"IsAds": false, "IsBanner": false})";
}

// A game under way: a few tiles on the board, three shapes in the tray, a score.
void StartPosition(GameRunner& r) {
    r.Wait(0.5f);
    ASSERT_TRUE(r.Tap("Play"));
    r.Wait(1.0f);
    TileManager::_instance->DeleteAllShapes();
    GridManager::_instance->ResetGrid();
    SumManager::_instance->Reset();
    r.Step();
    SavedGame g;
    g.Score = 137;
    const int rows[6][6] = {{3, 3, 0, 0, 0, 0}, {5, 0, 0, 6, 0, 4}, {0, 2, 0, 0, 0, 0},
                            {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}, {6, 0, 0, 0, 0, 5}};
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col)
            if (rows[row][col]) g.Grid.push_back({row, col, rows[row][col]});
    g.ShapeArray = {{0, {4}}, {4, {1, 2, 3}}, {1, {2, 5}}};
    Load_Manager::_instance->Apply(g);
    r.Wait(1.0f);
}

// Rewarded videos but no banner, so that the continue offer is made and nothing covers it.
void VideosOnly(GameRunner& r) { std::ofstream(r.dataDir() + "/remote_settings.json") << R"({"IsBanner": false})"; }

DrawList Capture(const std::string& name, int w, int h) {
    int theme = 0;
    if (name.rfind("theme", 0) == 0) theme = std::stoi(name.substr(5));
    GameRunner r(Options(theme, w, h));
    if (name == "offeraftervideo")
        VideosOnly(r);
    else
        NoAds(r);
    if (name == "menu") {
        r.Wait(1.5f);
    } else if (name == "settings") {
        r.Wait(1.0f);
        EXPECT_TRUE(r.Tap("Settings"));
        r.Wait(1.0f);
    } else if (name == "pause") {
        StartPosition(r);
        EXPECT_TRUE(r.Tap("Pause"));
        r.Wait(1.0f);
    } else if (name == "offeraftervideo") {
        // "Watch a video" tapped and the video closed before its reward: the offer counts down again.
        StartPosition(r);
        EXPECT_TRUE(r.WaitUntil([] { return Custom_IDN::isRewardedVideoAvailable(); }, 10));
        GameManager::_instance->GameOver();
        r.Wait(1.0f);
        EXPECT_TRUE(r.Tap("Watch a video"));
        auto& net = ads::AdNetwork::Get();
        EXPECT_TRUE(r.WaitUntil([&] { return net.openAd().open; }, 2));
        r.Wait(0.5f);
        net.CloseOpenAd();
        EXPECT_TRUE(r.WaitUntil([&] { return !net.openAd().open; }, 2));
        r.Wait(0.3f);
    } else if (name == "card") {
        // A game ended below the best, no video to offer: its result card.
        StartPosition(r);
        PrefKeys::SetBestScore(4000);
        GameManager::_instance->GameOver();
        EXPECT_TRUE(r.WaitUntil([&] { return r.FindButton("Replay") != nullptr; }, 3));
        r.Wait(1.0f);
    } else if (name == "ratebox") {
        // Yes pressed and slid off, which keeps the box up.
        r.Wait(1.5f);
        AppRater::Instance()->ShowRatePopup();
        r.Step(2);
        GameObject* yes = r.FindButton("YesBtn");
        EXPECT_NE(yes, nullptr);
        if (yes) {
            const Vec3 at = r.UIPosition(yes);
            r.Press(at.x, at.y);
            r.Release(at.x + 3000, at.y);
        }
        r.Wait(0.3f);
    } else if (name == "clear" || name == "clearten") {
        StartPosition(r);
        EXPECT_TRUE(r.Drag(0, 0, 2, false));    // the 4 makes the bottom row 3 + 3 + 4
        r.Wait(name == "clear" ? 0.1f : 0.4f);  // the tiles flying together, then the "10" they made
    } else {                                    // play, the themes, other sizes: a shape carried over the board
        StartPosition(r);
        // Steered until its first tile hovers over row 3, column 2, and held there.
        GameObject* shape = r.TrayShape(1);
        EXPECT_NE(shape, nullptr);
        Ref<TileElement> first = shape->GetComponent<ShapeElement>()->_childs[0];
        Vec3 finger = r.UIPosition(shape);
        r.Press(finger.x, finger.y);
        const Vec3 target = r.CellUIPosition(3, 2);
        for (int i = 0; i < 90 && first; ++i) {
            const Vec3 tile = r.ctx().uiRoot->transform.InverseTransformPoint(first->transform().position());
            finger.x += (target.x - tile.x) * 0.35f;
            finger.y += (target.y - tile.y + 20) * 0.35f;
            r.Move(finger.x, finger.y);
        }
    }
    r.Step();
    return r.engine().lastFrame();
}

// ---------------------------------------------------------------------------------------------------------------
// Pictures

struct Pixels {
    int w = 0, h = 0;
    std::vector<Uint32> p;  // 0x00RRGGBB
};

Pixels Load(const std::string& path) {
    Pixels out;
    testing::Picture pic(path);
    if (!pic.loaded()) return out;
    out.w = pic.width();
    out.h = pic.height();
    out.p.resize(static_cast<size_t>(out.w) * out.h);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const testing::Rgb c = pic.At(x, y);
            out.p[static_cast<size_t>(y) * out.w + x] = (c.r << 16) | (c.g << 8) | c.b;
        }
    return out;
}

Pixels Shrink(const Pixels& in, int k) {
    if (k <= 1) return in;
    Pixels out;
    out.w = in.w / k;
    out.h = in.h / k;
    out.p.resize(static_cast<size_t>(out.w) * out.h);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const Uint32 c = in.p[static_cast<size_t>(y * k + dy) * in.w + (x * k + dx)];
                    sum[0] += (c >> 16) & 0xff;
                    sum[1] += (c >> 8) & 0xff;
                    sum[2] += c & 0xff;
                }
            const int n = k * k;
            out.p[static_cast<size_t>(y) * out.w + x] =
                ((sum[0] + n / 2) / n << 16) | ((sum[1] + n / 2) / n << 8) | ((sum[2] + n / 2) / n);
        }
    return out;
}

bool Save(const Pixels& px, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px.w, px.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < px.h; ++y)
        std::copy_n(px.p.begin() + static_cast<long>(y) * px.w, px.w,
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch));
    std::string error;
    const bool ok = WriteSurfacePng(s, path, &error);
    SDL_FreeSurface(s);
    return ok;
}

// The frame as the drawing code shows it now, at `entry`'s size and kept size.
Pixels Draw(const DrawList& frame, const Entry& entry) {
    const std::string path = testing::TempPng("table-" + entry.name + ".png");
    OffscreenRenderer offscreen;
    std::string error;
    EXPECT_TRUE(offscreen.SavePng(frame, entry.width, entry.height, path, &error)) << error;
    Pixels px = Shrink(Load(path), entry.shrink);
    std::remove(path.c_str());
    return px;
}

const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t = {{"menu", 360, 640, 1},     {"play", 360, 640, 1},    {"clear", 360, 640, 1},
                                {"clearten", 360, 640, 1}, {"pause", 360, 640, 1},   {"settings", 360, 640, 1},
                                {"tall", 1080, 2400, 4},   {"desktop", 1280, 720, 2},  {"offeraftervideo", 360, 640, 1},
                                {"ratebox", 360, 640, 1},  {"card", 360, 640, 1}};
        for (int theme = 0; theme < 15; ++theme) t.push_back({"theme" + std::to_string(theme), 360, 640, 2});
        return t;
    }();
    return table;
}

// Edges may move by a fraction of a pixel; a shape that went missing, moved or changed colour shows as a
// patch of clearly different pixels.
struct Difference {
    int clearlyDifferent = 0;  // pixels off by more than a quarter of the full range in some channel
    int patches = 0;           // clearly different pixels whose eight neighbours all are too: not an edge
    double meanError = 0;      // average of the largest channel difference, 0..255
};

Difference Compare(const Pixels& a, const Pixels& b) {
    Difference d;
    double total = 0;
    std::vector<char> off(a.p.size(), 0);
    for (size_t i = 0; i < a.p.size(); ++i) {
        int most = 0;
        for (int shift : {16, 8, 0})
            most = std::max(most, std::abs(static_cast<int>((a.p[i] >> shift) & 0xff) -
                                           static_cast<int>((b.p[i] >> shift) & 0xff)));
        total += most;
        off[i] = most > 64;
        d.clearlyDifferent += off[i];
    }
    for (int y = 1; y + 1 < a.h; ++y)
        for (int x = 1; x + 1 < a.w; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx) all = off[static_cast<size_t>(y + dy) * a.w + (x + dx)];
            d.patches += all;
        }
    d.meanError = a.p.empty() ? 0 : total / static_cast<double>(a.p.size());
    return d;
}

TEST(PictureTable, FramesLookAsTheyDidBefore) {
    if (const char* dir = std::getenv("ZUMLO_CAPTURE_PICTURES")) {
        std::filesystem::create_directories(dir);
        for (const Entry& e : Table()) {
            const DrawList frame = Capture(e.name, e.width, e.height);
            const std::string base = std::string(dir) + "/" + e.name;
            ASSERT_TRUE(testing::WriteFrameFile(frame, base + ".frame"));
            ASSERT_TRUE(Save(Draw(frame, e), base + ".png"));
        }
        GTEST_SKIP() << "pictures written to " << dir;
    }
    for (const Entry& e : Table()) {
        SCOPED_TRACE(e.name);
        DrawList frame;
        ASSERT_TRUE(testing::ReadFrameFile(kTableDir + "/" + e.name + ".frame", frame));
        ASSERT_FALSE(frame.items.empty());
        const Pixels before = Load(kTableDir + "/" + e.name + ".png");
        ASSERT_EQ(before.w, e.width / e.shrink);
        ASSERT_EQ(before.h, e.height / e.shrink);
        const Pixels now = Draw(frame, e);
        ASSERT_EQ(now.w, before.w);
        ASSERT_EQ(now.h, before.h);
        const Difference d = Compare(now, before);
        const int edges = static_cast<int>(now.p.size() / 200);
        EXPECT_LE(d.clearlyDifferent, edges) << "clearly different pixels";
        EXPECT_EQ(d.patches, 0) << "patches of clearly different pixels";
        EXPECT_LE(d.meanError, 1.5);
        if (d.clearlyDifferent > edges || d.patches > 0 || d.meanError > 1.5)
            Save(now, testing::TempPng("table-now-" + e.name + ".png"));
    }
}

}  // namespace
}  // namespace zumlo
