// Plain-SDL reference drawing for the benchmarks: the same work the
// framework's quad path does, written the way a bare SDL program would, so a
// bench can compare the two on the same renderer. Not used by the program.
#pragma once

#include <string>

namespace plat {

// Draws n copies of the image's frame 0, each centred on its handle at
// (xs[i], ys[i]), scaled by scale and rotated by angles[i] degrees, with one
// SDL_RenderCopyExF per sprite. White, opaque, alpha blending.
void BenchDrawPlainSprites(int image, int n, const float* xs, const float* ys, const float* angles,
                           float scale);

// Draws n sprites of the image, sprite i being frame frames[i] centred on
// (xs[i], ys[i]) at scale (sx[i], sy[i]) (a negative scale mirrors) rotated by
// angles[i] degrees, with one SDL_RenderCopyExF each. White, opaque, alpha
// blending.
void BenchDrawPlainFrames(int image, int n, const int* frames, const float* xs, const float* ys,
                          const float* sx, const float* sy, const float* angles);

// Draws the text glyph by glyph with SDL_RenderCopyF from the font's atlas,
// its top-left corner at (x, y), unscaled and unrotated. White, alpha blending.
void BenchDrawPlainText(int font, const std::string& text, float x, float y);

// Fills the rectangle (x, y, w, h) rotated by degrees about (x, y) with one
// SDL_RenderGeometry call in an opaque colour, blended (SDL_BLENDMODE_BLEND)
// or not (SDL_BLENDMODE_NONE): what an opaque fill costs with and without
// reading the destination.
void BenchFillRotatedRect(float x, float y, float w, float h, float degrees, int r, int g, int b,
                          bool blend);

// Fills n rectangles (x, ys[i], w, h), each rotated by degrees about its
// corner, rectangle i in the opaque colour rgb[3i..3i+2], with one
// SDL_RenderGeometry call, blended or not. With piece > 0 each rectangle
// goes as pieces about that long, those wholly outside the window left
// out: SDL's software renderer walks every pixel of a triangle's bounding
// box, so a bare program drawing long diagonal bands there has to cut them.
void BenchFillRotatedRects(int n, float x, const float* ys, float w, float h, float degrees,
                           const unsigned char* rgb, bool blend, float piece = 0);

}  // namespace plat

namespace plat {

// One frame's end of a bare SDL program paced like the framework: flush the
// drawing to the driver, sleep in 1 ms steps until about 2 ms before
// the deadline, sleep on the monotonic clock to the deadline itself, poll the
// window's events and present. deadlineMs is on the monotonic clock in
// milliseconds (0 starts from now) and advances one 60 Hz frame per call.
void BenchPlainFrameEnd(double& deadlineMs);

// Clears the window to black straight through SDL.
void BenchPlainClear();

}  // namespace plat
