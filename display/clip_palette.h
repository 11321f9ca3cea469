// The clips' one palette, the same for every clip: 6 reds x 7 greens x 6
// blues (indices 0-251); 255, which no picture uses, marks in a GIF frame
// the pixels left as they were. A picture is put into it with ordered
// dithering: a colour between the palette's steps becomes a fixed pattern
// of the two nearest, whose mean is the colour, so a gentle gradient stays
// a gradient instead of a few bands of another hue. The pattern is tied to
// the pixel's place, so a still part of the scene keeps the same indices
// from frame to frame (and costs nothing in the ring or the file).
#pragma once

#include <cstdint>

inline constexpr int ClipTransparentIndex = 255;

// 256 RGB triples.
const uint8_t* ClipPaletteRgb();
// width x height RGBA bytes to as many palette indices.
void ToClipPalette(const uint8_t* rgba, int width, int height, uint8_t* indices);
