// PNG in and out: what the game writes reads back as it was drawn, and the icon reader refuses a damaged or
// outsized file with a reason rather than decoding it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sdl/PngFile.h"

namespace zumlo::sdl {
namespace {

// The process id keeps test processes running side by side off each other's files; within one
// process the same name gives the same path again.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("zumlo-png-" + std::to_string(::getpid()) + "-" + name)).string();
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the file is closed even after a short write, and its result counts
    // because buffered bytes may only fail to reach the disk there. Empty input succeeds with 0 ==
    // 0, which the "empty" case relies on.
    return std::fclose(f) == 0 && ok;
}

// The caller frees the surface. Red follows x and green follows y, so at 37x23 no two pixels match
// (the last is 36 * 7 = 252 and 22 * 5 = 110) and a shifted row or swapped channel shows.
SDL_Surface* Pattern(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                0xFF000000u | static_cast<Uint32>((x * 7) & 255) << 16 | static_cast<Uint32>((y * 5) & 255) << 8 | 99u;
    return s;
}

TEST(PngFile, WhatIsWrittenReadsBackAsItWasDrawn) {
    SDL_Surface* picture = Pattern(37, 23);  // an odd width: rows are padded in the RGB copy
    ASSERT_NE(picture, nullptr);
    std::string png, error;
    ASSERT_TRUE(EncodePng(picture, png, &error)) << error;
    const std::string path = TempPath("round-trip.png");
    ASSERT_TRUE(WriteBytes(path, png));
    SDL_Surface* back = LoadPng(path, 1024, &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->w, 37);
    EXPECT_EQ(back->h, 23);
    int differ = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            Uint8 r, g, b, a, r0, g0, b0, a0;
            // SDL_GetRGBA decodes each pixel by its own surface's format, so the two may order
            // their channels differently.
            SDL_GetRGBA(static_cast<Uint32*>(back->pixels)[y * back->pitch / 4 + x], back->format, &r, &g, &b, &a);
            SDL_GetRGBA(static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x], picture->format, &r0, &g0,
                        &b0, &a0);
            // Adds at most one per pixel, whichever channels are off.
            differ += r != r0 || g != g0 || b != b0 || a != 255;
        }
    EXPECT_EQ(differ, 0);
    SDL_FreeSurface(back);
    SDL_FreeSurface(picture);
    std::filesystem::remove(path);
}

TEST(PngFile, TheIconReaderRefusesWhatIsNotAnIcon) {
    // 1500 is over the 1024 limit passed to LoadPng below, while 4 rows keep the file small.
    SDL_Surface* wide = Pattern(1500, 4);
    std::string wideBytes, error;
    ASSERT_TRUE(EncodePng(wide, wideBytes, &error)) << error;
    SDL_FreeSurface(wide);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not a PNG", "GIF89a this is no PNG at all"},
        {"cut short", wideBytes.substr(0, 40)},
        {"larger than an icon", wideBytes},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = TempPath("bad.png");
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        // Fresh for each case, so an earlier reason cannot pass for this one.
        std::string why;
        SDL_Surface* s = LoadPng(path, 1024, &why);
        EXPECT_EQ(s, nullptr);
        EXPECT_FALSE(why.empty());
        if (s) SDL_FreeSurface(s);
        std::filesystem::remove(path);
    }
    // Nothing was written at this path, so opening it must fail with a reason too.
    std::string why;
    EXPECT_EQ(LoadPng(TempPath("missing.png"), 1024, &why), nullptr);
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace zumlo::sdl
