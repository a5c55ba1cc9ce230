#include <gtest/gtest.h>

#include "platform/core/FloatText.h"

namespace zumlo {
namespace {

// The web build writes floats through printf; its texts must be the ones the desktop's to_chars writes.
TEST(FloatText, PrintfFallbackWritesWhatToCharsWrites) {
    const float values[] = {0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 2.5f, 10.0f, 100.0f, 1234.5f, 0.0625f, 1.0f / 3.0f,
                            60.0f, 16.666666f, 0.001f, 123456.0f, -0.75f, 3.4e10f, 1e-7f};
    for (float v : values) EXPECT_EQ(ShortestFloatTextByPrintf(v), ShortestFloatText(v)) << "value " << v;
}

}  // namespace
}  // namespace zumlo
