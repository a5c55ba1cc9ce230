#pragma once

namespace zumlo::sdl {

// Where world units land in a picture of `widthPx` x `heightPx` pixels (y down, as SDL draws):
// `orthographicSize` is half the visible height, x uses the same pixels per unit and the origin is
// the picture's centre. A wider or narrower window shows more or less of the world sideways, never
// a stretched one.
struct ViewMapping {
    float pixelsPerUnit = 1;
    float originX = 0, originY = 0;

    float PixelX(float worldX) const { return originX + worldX * pixelsPerUnit; }
    float PixelY(float worldY) const { return originY - worldY * pixelsPerUnit; }
    float WorldX(float pixelX) const { return (pixelX - originX) / pixelsPerUnit; }
    float WorldY(float pixelY) const { return (originY - pixelY) / pixelsPerUnit; }
};

ViewMapping MapView(float orthographicSize, int widthPx, int heightPx);

// Pointer positions as the game reads them: window pixels, origin at the bottom left.
struct PointerPoint {
    float x = 0, y = 0;
};

// A mouse position in window coordinates (origin top left).
PointerPoint PointerFromWindow(float x, float y, int windowHeight);
// A touch position normalised to 0..1 over the window (origin top left); values just outside the
// window, which some touch screens report at the edges, are pulled back onto it.
PointerPoint PointerFromTouch(float nx, float ny, int windowWidth, int windowHeight);

// A window of `width` x `height` made small enough, keeping its shape, to fit the display's usable area
// less `margin` pixels for the window's frame; a window that fits, or an unknown area (0), stays as asked.
struct WindowSize {
    int width = 0, height = 0;
};
WindowSize FitWindow(int width, int height, int usableWidth, int usableHeight, int margin = 48);

}  // namespace zumlo::sdl
