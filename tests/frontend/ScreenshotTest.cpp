// Pictures of frames as PNG files, without a window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>

#include "PictureFixture.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/ViewMapping.h"

namespace zumlo {
namespace {

using testing::Near;
using testing::Picture;
using testing::Rgb;

// Renders draw lists through HeadlessBackend into temporary PNG files, reads them back as Picture
// and checks the pixels. Expected places come from sdl::MapView or from geometry worked out in the
// test, and kClear is the page colour that ink and holes are measured against. The later tests
// cover what must not happen: ink from invisible items, SDL video starting up, or a failed picture
// spoiling the next one.
const Rgb kClear{0, 0, 128}, kRed{255, 0, 0};

struct Size {
    int w, h;
    // Lets gtest print a failing parameter as 200x400 rather than as raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.w << "x" << s.h; }
};

class ScreenshotSizes : public ::testing::TestWithParam<Size> {};

// The square is drawn at its mapped place, unstretched, and the label puts ink where it stands.
TEST_P(ScreenshotSizes, DrawsSpritesAndLabelsWhereTheViewMapsThem) {
    const Size size = GetParam();
    HeadlessBackend backend(size.w, size.h);
    // The size is part of the file name, so instances run side by side do not overwrite each
    // other's picture.
    const std::string path =
        testing::TempPng("sizes-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png");
    ASSERT_TRUE(backend.SaveScreenshot(testing::SquareAndLabel(), path)) << backend.lastScreenshotError();
    Picture pic(path);
    ASSERT_TRUE(pic.loaded());
    ASSERT_EQ(pic.width(), size.w);
    ASSERT_EQ(pic.height(), size.h);

    const sdl::ViewMapping view = sdl::MapView(1, size.w, size.h);
    const int cx = static_cast<int>(view.PixelX(0.25f)), cy = static_cast<int>(view.PixelY(0.5f));
    EXPECT_TRUE(Near(pic.At(cx, cy), kRed)) << "square centre";
    EXPECT_TRUE(Near(pic.At(1, size.h - 2), kClear)) << "corner";
    // Just outside the square on each side is the page again.
    const int half = static_cast<int>(0.1f * view.pixelsPerUnit);
    // Three pixels out here, and two pixels in for the scan below, leave room for the fractions
    // the casts drop and for a softened edge.
    for (auto [x, y] : {std::pair{cx - half - 3, cy}, {cx + half + 3, cy}, {cx, cy - half - 3}, {cx, cy + half + 3}})
        EXPECT_TRUE(Near(pic.At(x, y), kClear)) << x << "," << y;
    // Solid all the way through: no row or column of the page showing between the triangles.
    for (int d = -half + 2; d <= half - 2; ++d) {
        // One line down and one across through the centre are enough to meet a seam along either
        // diagonal.
        EXPECT_TRUE(Near(pic.At(cx, cy + d), kRed)) << "row " << cy + d;
        EXPECT_TRUE(Near(pic.At(cx + d, cy), kRed)) << "column " << cx + d;
    }

    const int lx = static_cast<int>(view.PixelX(0)), ly = static_cast<int>(view.PixelY(-0.5f));
    const int box = static_cast<int>(0.2f * view.pixelsPerUnit);
    // The threshold grows with the picture: at 100 pixels to a unit box is 20, the area searched
    // is 40 x 20 = 800 pixels, and more than 20 of them must differ from the page.
    EXPECT_GT(pic.CountUnlike(kClear, lx - box, ly - box / 2, lx + box, ly + box / 2), box * box / 20) << "label ink";
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Pictures, ScreenshotSizes, ::testing::Values(Size{200, 400}, Size{400, 200}, Size{300, 300}),
                         [](const auto& info) {
                             // Gtest allows only letters, digits and underscores in these names,
                             // which is why the sizes are joined by an x.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// Turned shapes are drawn in pieces (bands of colour and an edge fringe); no pixel inside may show the page.
TEST(Screenshot, TurnedShapesHaveNoHoles) {
    struct Case {
        const char* sprite;
        bool ellipse;
    } shapes[] = {{"rect", false}, {"tile", false}, {"cell", false}, {"round", true}};
    // At 0 and 90 degrees the edges run along the pixel grid; the other angles slant them across
    // it.
    const float angles[] = {0, 17, 30, 45, 60, 90, 135};
    const int size = 240;
    for (const Case& shape : shapes) {
        for (float angle : angles) {
            DrawList frame;
            frame.clearColor = {0, 0, 0.5f, 1};
            frame.orthographicSize = 1;  // 120 pixels to a unit
            DrawItem item;
            item.spriteName = shape.sprite;
            item.width = 1.3f;
            item.height = 0.7f;
            item.angle = angle;
            item.color = {1, 0.6f, 0.1f, 1};
            frame.items.push_back(item);
            HeadlessBackend backend(size, size);
            const std::string path = testing::TempPng("turned.png");
            ASSERT_TRUE(backend.SaveScreenshot(frame, path));
            Picture pic(path);
            ASSERT_TRUE(pic.loaded());
            // Half sizes in pixels: 1.3 x 120 / 2 = 78 and 0.7 x 120 / 2 = 42. Half the diagonal
            // is about 89, so the shape stays inside the 240 pixel picture at every angle. The
            // inset skips the outermost pixel, where the edge may blend with the page.
            const float hw = 1.3f * 60, hh = 0.7f * 60, inset = 1.0f;
            // For the rectangles this is 42 x 0.4 = 16.8 pixels.
            const float corner = shape.ellipse ? 0 : std::min(hw, hh) * 0.4f;  // leave rounded corners out
            const float c = std::cos(angle * 3.14159265f / 180), sn = std::sin(angle * 3.14159265f / 180);
            int holes = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // The pixel's centre measured from the picture's centre, with y turned to
                    // point up.
                    const float dx = x + 0.5f - size / 2.0f, dy = size / 2.0f - (y + 0.5f);
                    // Turns the point back by the angle into the shape's own axes; fabs then folds
                    // the four quadrants into one, as the shapes are symmetrical. At 90 degrees a
                    // point 50 pixels above the centre gives lx = 50 and ly = 0, so it lies along
                    // the long side.
                    const float lx = std::fabs(dx * c + dy * sn), ly = std::fabs(-dx * sn + dy * c);
                    bool inside;
                    if (shape.ellipse) {
                        const float ex = lx / (hw - inset), ey = ly / (hh - inset);
                        inside = ex * ex + ey * ey < 1;
                    } else {
                        // Only a point beyond both limits, 61.2 and 25.2, counts as a corner: (70,
                        // 30) is left out while (70, 10) is tested.
                        inside = lx < hw - inset && ly < hh - inset && !(lx > hw - corner && ly > hh - corner);
                    }
                    // A one-pixel box that counts zero still has the page colour. Any other colour
                    // passes, so shading within a shape does not matter.
                    if (inside && pic.CountUnlike(kClear, x, y, x + 1, y + 1) == 0) ++holes;
                }
            EXPECT_EQ(holes, 0) << shape.sprite << " turned " << angle;
            std::remove(path.c_str());
        }
    }
}

TEST(Screenshot, LabelsSitWhereTheirAlignmentPutsThemInTheirBox) {
    // A box one unit wide (120 pixels, from x = 60 to 180) at the centre of a 240 x 240 picture.
    struct Case {
        TextAlign align;
        // Columns that must hold ink and columns that must hold none. Left-aligned text starts
        // near 60 and may not reach 130, so text that is centred or pushed right fails that row.
        int inkFrom, inkTo, clearFrom, clearTo;
    } cases[] = {
        {TextAlign::Left, 60, 90, 130, 240},
        {TextAlign::Center, 105, 135, 0, 85},
        {TextAlign::Right, 150, 180, 0, 110},
    };
    for (const Case& c : cases) {
        DrawList frame;
        frame.clearColor = {0, 0, 0.5f, 1};
        DrawItem label;
        label.kind = DrawItem::Kind::Label;
        label.text = "AB";
        label.fontSize = 0.3f;
        label.width = 1.0f;
        label.align = c.align;
        label.color = {1, 1, 1, 1};
        frame.items.push_back(label);
        HeadlessBackend backend(240, 240);
        const std::string path = testing::TempPng("aligned.png");
        ASSERT_TRUE(backend.SaveScreenshot(frame, path));
        Picture pic(path);
        ASSERT_TRUE(pic.loaded());
        // Ink is sought within 30 rows of the middle row, 120, while the clear check below runs
        // the full height.
        EXPECT_GT(pic.CountUnlike(kClear, c.inkFrom, 90, c.inkTo, 150), 40) << static_cast<int>(c.align);
        EXPECT_EQ(pic.CountUnlike(kClear, c.clearFrom, 0, c.clearTo, 240), 0) << static_cast<int>(c.align);
        std::remove(path.c_str());
    }
}

TEST(Screenshot, SeeThroughAndEmptyItemsLeaveThePageAlone) {
    DrawList frame = testing::SquareAndLabel();
    for (DrawItem& item : frame.items) item.color.a = 0;
    DrawItem unnamed;
    unnamed.width = unnamed.height = 1;
    // Given a size and opaque white, the item would stand out on the dark page if it were drawn.
    unnamed.color = {1, 1, 1, 1};
    frame.items.push_back(unnamed);  // no sprite name: nothing to draw
    HeadlessBackend backend(120, 240);
    const std::string path = testing::TempPng("blank.png");
    ASSERT_TRUE(backend.SaveScreenshot(frame, path));
    Picture pic(path);
    ASSERT_TRUE(pic.loaded());
    EXPECT_EQ(pic.CountUnlike(kClear, 0, 0, 120, 240), 0);
    std::remove(path.c_str());
}

// A headless picture must not start SDL video or steer a window opened later onto the dummy driver.
TEST(Screenshot, HeadlessPicturesLeaveSdlAndTheEnvironmentAlone) {
    // SDL's video state belongs to the whole process, so if an earlier test left it running the
    // check below could say nothing about this picture.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already started in this process";
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // Copied because changing the environment may invalidate the pointer getenv returned;
    // afterwards saved only tells whether the variable was set.
    const std::string restore = saved ? saved : "";
    unsetenv("SDL_VIDEODRIVER");
    {
        HeadlessBackend backend(80, 160);
        const std::string path = testing::TempPng("quiet.png");
        // EXPECT rather than ASSERT, which would return at once and skip putting the variable
        // back.
        EXPECT_TRUE(backend.SaveScreenshot(testing::SquareAndLabel(), path)) << backend.lastScreenshotError();
        EXPECT_EQ(std::getenv("SDL_VIDEODRIVER"), nullptr);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        std::remove(path.c_str());
    }
    if (saved) setenv("SDL_VIDEODRIVER", restore.c_str(), 1);
}

TEST(Screenshot, FailuresSayWhyAndLeaveTheNextOneWorking) {
    // One backend goes through every failure, so an error or size left over from one step would
    // show in the next.
    HeadlessBackend backend(100, 100);
    // Emptied so that the message found below can only come from this attempt.
    Log::Clear();
    EXPECT_FALSE(backend.SaveScreenshot(testing::SquareAndLabel(), "/proc/zumlo-no-such-dir/shot.png"));
    EXPECT_FALSE(backend.lastScreenshotError().empty());
    EXPECT_TRUE(Log::Contains("Screenshot failed: " + backend.lastScreenshotError()));
    backend.Resize(0, 0);
    EXPECT_FALSE(backend.SaveScreenshot(testing::SquareAndLabel(), testing::TempPng("empty.png")));
    EXPECT_NE(backend.lastScreenshotError().find("empty"), std::string::npos);
    backend.Resize(64, 32);
    // A picture never makes folders: a missing one is a failure, and stays missing.
    const std::string nested = testing::TempPng("after-failure/nested/shot.png");
    // Two steps up from shot.png is the after-failure folder, the first one that would have had to
    // be made.
    const auto top = std::filesystem::path(nested).parent_path().parent_path();
    EXPECT_FALSE(backend.SaveScreenshot(testing::SquareAndLabel(), nested));
    EXPECT_FALSE(std::filesystem::exists(top));
    // Every byte must reach the file: a full device is a failure, not a picture.
    EXPECT_FALSE(backend.SaveScreenshot(testing::SquareAndLabel(), "/dev/full"));
    EXPECT_NE(backend.lastScreenshotError().find("/dev/full"), std::string::npos) << backend.lastScreenshotError();
    const std::string path = testing::TempPng("after-failure.png");
    EXPECT_TRUE(backend.SaveScreenshot(testing::SquareAndLabel(), path)) << backend.lastScreenshotError();
    // A success wipes the message of the failure before it.
    EXPECT_TRUE(backend.lastScreenshotError().empty());
    Picture pic(path);
    EXPECT_EQ(pic.width(), 64);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace zumlo
