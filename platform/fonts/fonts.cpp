// Fonts: glyph atlases drawn glyph by glyph through the quad path. Font 0 is
// the built-in bitmap font, which never fails.
#include <memory>
#include <vector>

#include "platform/fonts/builtin_font.h"
#include "platform/fonts/fonts_internal.h"
#include "platform/internal.h"

namespace plat {
namespace detail {
namespace {
// Font 0, and the fallback for any handle that names no loaded font.
FontRec Builtin;
std::vector<std::unique_ptr<FontRec>> Fonts;  // handle n is Fonts[n - 1]
}  // namespace

FontRec* FindFont(int handle) {
  if (handle > 0 && handle <= static_cast<int>(Fonts.size()) && Fonts[handle - 1])
    return Fonts[handle - 1].get();
  return &Builtin;
}

FontRec* PreparedFont(int handle) {
  FontRec* f = FindFont(handle);
  // Runs prepareMetrics at most once: it is moved out and cleared before the call, so a call that
  // reaches PreparedFont again finds it empty.
  if (f->prepareMetrics) {
    auto prepare = std::move(f->prepareMetrics);
    f->prepareMetrics = nullptr;
    prepare(*f);
  }
  return f;
}

int AddFont(FontRec font) {
  // The handle is the new size of the table, so the first font added gets 1 and 0 stays the
  // built-in font.
  Fonts.push_back(std::make_unique<FontRec>(font));
  return static_cast<int>(Fonts.size());
}

void BuildBuiltinFont() {
  using namespace builtin;
  DropTexture(Builtin.atlas);
  Builtin = FontRec{};
  // 16 x 16 cells, one per Latin-1 code.
  const int w = kGlyphWidth * 16, h = kGlyphHeight * 16;
  // Blank pixels are white with zero alpha, ink pixels opaque white.
  std::vector<Uint32> pixels(static_cast<size_t>(w) * h, 0x00FFFFFFu);
  for (int ch = 0; ch < 256; ++ch) {
    // Character 65 ('A') sits in column 1, row 4: its cell's corner is at (8, 48).
    const int cx = (ch % 16) * kGlyphWidth, cy = (ch / 16) * kGlyphHeight;
    const char* const* rows = Glyph(static_cast<unsigned char>(ch));
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < kGlyphWidth; ++x)
        if (rows[y][x] == '#') pixels[static_cast<size_t>(cy + y) * w + cx + x] = 0xFFFFFFFFu;
    Builtin.glyph[ch] = SDL_Rect{cx, cy, kGlyphWidth, kGlyphHeight};
    Builtin.held.set(static_cast<size_t>(ch));
    Builtin.advance[ch] = kGlyphWidth;
  }
  Builtin.lineHeight = kGlyphHeight;
  // Without a renderer the metrics are set but the atlas stays null, so DrawText draws nothing
  // with this font.
  if (!Scr.renderer) return;
  Builtin.atlas = MakeTexture(pixels.data(), w, h, false);
  if (!Builtin.atlas) return;
}

void DropFonts() {
  for (auto& f : Fonts)
    if (f) DropTexture(f->atlas);
  Fonts.clear();
  DropTexture(Builtin.atlas);
  Builtin.atlas = nullptr;
  Draw.font = 0;
}
}  // namespace detail
using namespace detail;

// A handle that resolves to the built-in font is stored as 0, so GetFont reports 0 for unknown
// handles.
void SetFont(int font) { Draw.font = FindFont(font) == FindFont(0) ? 0 : font; }
int GetFont() { return Draw.font; }

int TextWidth(const std::string& text) {
  const FontRec* f = PreparedFont(Draw.font);
  int width = 0;
  for (unsigned char c : text) width += f->advance[c];
  return width;
}

int TextHeight(const std::string&) { return PreparedFont(Draw.font)->lineHeight; }

void DrawText(const std::string& text, float x, float y) {
  FontRec* f = PreparedFont(Draw.font);
  if (f->addGlyphs) f->addGlyphs(*f, text);
  if (!f->atlas) return;
  // Every glyph turns about the text's own corner, so rotated and scaled
  // text stays one piece.
  int pen = 0;
  for (unsigned char c : text) {
    const SDL_Rect& src = f->glyph[c];
    // Glyphs with an empty rect (not yet in the atlas, or without ink) draw nothing but still move
    // the pen by their advance.
    if (src.w > 0 && src.h > 0)
      DrawQuad(f->atlas, src, x, y, static_cast<float>(-(pen + f->offsetX[c])),
               static_cast<float>(-f->offsetY[c]), Draw.sx, Draw.sy, Draw.rotation);
    pen += f->advance[c];
  }
}

}  // namespace plat
