// The label textures kept are bounded by what recent frames drew: a stream of new texts (a count-up) does not
// pile up, and the labels a frame draws are never dropped while it needs them, however many they are.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "TextPageFixture.h"

namespace zumlo {
namespace {

class LabelTextures : public TextPageFixture<800, 800> {
protected:
    void Label(const std::string& s, float size) { text->Draw(s, size, true, {255, 255, 255, 255}, 400, 400, 0); }
};

TEST_F(LabelTextures, ACountUpDoesNotPileUpAndSteadyLabelsAreMadeOnce) {
    const int frames = 1500;
    size_t most = 0;
    for (int i = 0; i < frames; ++i) {
        text->NewFrame();
        Label("Score", 40);
        Label("Best", 30);
        Label(std::to_string(1000 + i), 80);  // a new number every frame
        most = std::max(most, text->bytes());
    }
    EXPECT_EQ(text->made(), static_cast<size_t>(frames) + 2);
    EXPECT_LE(most, size_t{1} << 20);
    EXPECT_GT(text->bytes(), 0u);
}

TEST_F(LabelTextures, AFrameOfMoreLabelsThanTheBoundKeepsThemAll) {
    // Some forty large labels: several MB, well past the least the cache keeps.
    const int labels = 40;
    size_t firstMade = 0;
    for (int frame = 0; frame < 4; ++frame) {
        text->NewFrame();
        for (int i = 0; i < labels; ++i) Label("Line " + std::to_string(i), 160);
        if (frame == 0) firstMade = text->made();
    }
    EXPECT_EQ(firstMade, static_cast<size_t>(labels));
    EXPECT_EQ(text->made(), static_cast<size_t>(labels)) << "labels were made again in later frames";
    EXPECT_GT(text->bytes(), size_t{1} << 20);

    // The next screen draws little: the big labels go once frames no longer draw them.
    for (int frame = 0; frame < 3; ++frame) {
        text->NewFrame();
        Label("Paused", 40);
    }
    EXPECT_LE(text->bytes(), size_t{1} << 20);
}

}  // namespace
}  // namespace zumlo
