// The font table, shared by the built-in font and the TrueType loader.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <functional>
#include <string>

namespace plat::detail {

struct FontRec {
  SDL_Texture* atlas = nullptr;
  std::array<SDL_Rect, 256> glyph{};   // where each Latin-1 glyph sits in the atlas
  std::array<int, 256> offsetX{};      // glyph's top-left relative to the pen, y from the line top
  std::array<int, 256> offsetY{};
  std::array<int, 256> advance{};
  int lineHeight = 0;
  // Fills in the metrics and the atlas, on the renderer of the moment, at
  // the font's first use. Most faces and sizes loaded are never used, and
  // a large size costs megabytes: a TrueType font is rasterised when first
  // measured or drawn, and its atlas made when first drawn.
  std::function<void(FontRec&)> prepareMetrics;
  // Makes the atlas and places the glyphs in it.
  std::function<void(FontRec&)> makeAtlas;
  // Set while the atlas holds only the ASCII glyphs: makes it again with
  // Latin-1's upper half, before a text that needs them is drawn.
  std::function<void(FontRec&)> widenAtlas;
};

// The font with its metrics ready (and its atlas when atlas is true).
FontRec* PreparedFont(int handle, bool atlas);

// How many times a face has been rasterised at a size: once for each face,
// size and version of its file, however many displays load it.
extern int FontRasterisations;

// Font 0 is the built-in font; it is rebuilt with every renderer.
FontRec* FindFont(int handle);
int AddFont(FontRec font);

}  // namespace plat::detail
