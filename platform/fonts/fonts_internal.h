// The font table, shared by the built-in font and the TrueType loader.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <bitset>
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
  std::bitset<256> held;                // glyphs the atlas holds (all, for the built-in font)
  // Fills in the metrics, on the renderer of the moment, at the font's first
  // use. Most faces and sizes loaded are never used: a TrueType font is
  // measured when first measured or drawn, and its glyphs rendered when a
  // text first draws them.
  std::function<void(FontRec&)> prepareMetrics;
  // Makes the atlas anew, before the text is drawn, when the text needs a
  // glyph the atlas lacks: an atlas holds only the glyphs drawn so far (a
  // title's large face draws a dozen of its 190), 4 bytes a pixel; glyphs
  // never drawn are never rendered.
  std::function<void(FontRec&, const std::string& text)> addGlyphs;
};

// The font with its metrics ready.
FontRec* PreparedFont(int handle);

// How many times a face has been rasterised at a size: once for each face,
// size and version of its file, however many displays load it.
extern int FontRasterisations;
// How many glyphs have been rendered to pixels: each once, when a text first
// draws it.
extern int GlyphsRendered;

// Font 0 is the built-in font; it is rebuilt with every renderer.
FontRec* FindFont(int handle);
int AddFont(FontRec font);

}  // namespace plat::detail
