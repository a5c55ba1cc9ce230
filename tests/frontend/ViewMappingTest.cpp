// Where the window draws world points, and where pointer presses land in the game's pixels.
#include <gtest/gtest.h>

#include "platform/sdl/ViewMapping.h"
#include "platform/ui/Camera.h"

namespace zumlo {
namespace {

using sdl::MapView;
using sdl::PointerFromTouch;
using sdl::PointerFromWindow;

struct ViewCase {
    const char* name;
    int windowW, windowH;  // window coordinates, the units of pointer events
    int scale;             // drawable pixels per window coordinate (2 on a high-DPI display)
    float ortho;
};

const ViewCase kViews[] = {
    {"portrait", 540, 960, 1, 5.0f}, {"portrait high DPI", 540, 960, 2, 5.0f}, {"landscape", 960, 540, 1, 5.0f},
    {"narrow", 300, 960, 1, 3.2f},   {"square high DPI", 700, 700, 2, 1.0f},
};

class ViewMappingTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewMappingTest, KeepsAspectAndCentresTheWorld) {
    const ViewCase& c = GetParam();
    const int w = c.windowW * c.scale, h = c.windowH * c.scale;
    const sdl::ViewMapping m = MapView(c.ortho, w, h);
    // The origin is the centre, the top and bottom edges are +-orthographicSize.
    EXPECT_FLOAT_EQ(m.PixelX(0), w / 2.0f);
    EXPECT_FLOAT_EQ(m.PixelY(0), h / 2.0f);
    EXPECT_NEAR(m.PixelY(c.ortho), 0.0f, 1e-3);
    EXPECT_NEAR(m.PixelY(-c.ortho), static_cast<float>(h), 1e-3);
    // A unit square stays square whatever the window's shape.
    EXPECT_FLOAT_EQ(m.PixelX(1) - m.PixelX(0), m.PixelY(0) - m.PixelY(1));
    // Pixels and world units convert both ways.
    EXPECT_NEAR(m.WorldX(m.PixelX(-0.7f)), -0.7f, 1e-5);
    EXPECT_NEAR(m.WorldY(m.PixelY(0.3f)), 0.3f, 1e-5);
}

// A world point must be drawn where a press on it is read: the drawing (drawable pixels, y down)
// and the camera's conversion of pointer positions (window coordinates, y up) must agree.
TEST_P(ViewMappingTest, DrawsWherePressesAreRead) {
    const ViewCase& c = GetParam();
    const int savedW = Screen::width, savedH = Screen::height;
    Screen::width = c.windowW;
    Screen::height = c.windowH;
    Camera cam;
    cam.orthographicSize = c.ortho;
    const sdl::ViewMapping m = MapView(c.ortho, c.windowW * c.scale, c.windowH * c.scale);
    const float points[][2] = {{0, 0}, {0.9f, -2.1f}, {-1.5f, 0.8f}, {c.ortho * 0.5f, c.ortho * 0.99f}};
    for (const auto& p : points) {
        const Vec3 screen = cam.WorldToScreenPoint({p[0], p[1], 0});
        const sdl::PointerPoint pressed =
            PointerFromWindow(m.PixelX(p[0]) / c.scale, m.PixelY(p[1]) / c.scale, c.windowH);
        EXPECT_NEAR(pressed.x, screen.x, 1e-3) << c.name << " at " << p[0] << "," << p[1];
        EXPECT_NEAR(pressed.y, screen.y, 1e-3) << c.name << " at " << p[0] << "," << p[1];
        const Vec3 world = cam.ScreenToWorldPoint({pressed.x, pressed.y, 0});
        EXPECT_NEAR(world.x, p[0], 1e-4);
        EXPECT_NEAR(world.y, p[1], 1e-4);
    }
    Screen::width = savedW;
    Screen::height = savedH;
}

INSTANTIATE_TEST_SUITE_P(Windows, ViewMappingTest, ::testing::ValuesIn(kViews), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

TEST(ViewMapping, UnusableCameraSizeFallsBackInsteadOfDividingByZero) {
    for (float ortho : {0.0f, -3.0f}) {
        const sdl::ViewMapping m = MapView(ortho, 200, 400);
        EXPECT_FLOAT_EQ(m.pixelsPerUnit, 200.0f) << ortho;
    }
    const sdl::ViewMapping empty = MapView(5, 0, 0);
    EXPECT_GT(empty.pixelsPerUnit, 0.0f);
}

TEST(WindowFit, ShrinksToTheDisplayKeepingItsShape) {
    struct Case {
        const char* what;
        int w, h, usableW, usableH;
        int wantW, wantH;
    } cases[] = {
        {"fits", 540, 960, 1920, 1080, 540, 960},
        {"laptop screen", 540, 960, 1366, 768, 405, 720},
        {"narrow display", 540, 960, 400, 2000, 352, 625},
        {"unknown display", 540, 960, 0, 0, 540, 960},
        {"display smaller than the frame", 540, 960, 30, 30, 540, 960},
    };
    for (const Case& c : cases) {
        const sdl::WindowSize s = sdl::FitWindow(c.w, c.h, c.usableW, c.usableH);
        EXPECT_EQ(s.width, c.wantW) << c.what;
        EXPECT_EQ(s.height, c.wantH) << c.what;
    }
}

TEST(PointerPosition, MouseYIsFlippedToABottomLeftOrigin) {
    struct Case {
        float x, y;
        int height;
        float wantX, wantY;
    } cases[] = {
        {0, 0, 960, 0, 960},        // top left corner
        {539, 959, 960, 539, 1},    // bottom right pixel
        {270, 480, 960, 270, 480},  // centre
        {10, 100, 500, 10, 400},    // another window height
    };
    for (const Case& c : cases) {
        const sdl::PointerPoint p = PointerFromWindow(c.x, c.y, c.height);
        EXPECT_FLOAT_EQ(p.x, c.wantX);
        EXPECT_FLOAT_EQ(p.y, c.wantY) << c.x << "," << c.y;
    }
}

TEST(PointerPosition, TouchIsScaledToTheWindowAndKeptOnIt) {
    struct Case {
        float nx, ny;
        float wantX, wantY;
    } cases[] = {
        {0.0f, 0.0f, 0, 960},     // top left
        {1.0f, 1.0f, 540, 0},     // bottom right
        {0.5f, 0.25f, 270, 720},  // upper half
        {-0.02f, 1.03f, 0, 0},    // past the edge
        {1.5f, -0.5f, 540, 960},  // far past the other edge
    };
    for (const Case& c : cases) {
        const sdl::PointerPoint p = PointerFromTouch(c.nx, c.ny, 540, 960);
        EXPECT_FLOAT_EQ(p.x, c.wantX) << c.nx << "," << c.ny;
        EXPECT_FLOAT_EQ(p.y, c.wantY) << c.nx << "," << c.ny;
    }
}

}  // namespace
}  // namespace zumlo
