// TrueType fonts rendered anti-aliased by FreeType into one glyph atlas
// per font and size, holding the Latin-1 glyphs drawn so far.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <map>
#include <tuple>
#include <vector>

#include "platform/fonts/fonts_internal.h"
#include "platform/internal.h"

namespace plat {
namespace detail {
int FontRasterisations = 0;
int GlyphsRendered = 0;
}  // namespace detail

namespace {
FT_Library Library = nullptr;

bool StartFreeType() {
  if (!Library && FT_Init_FreeType(&Library) != 0) Library = nullptr;
  return Library != nullptr;
}

struct Bitmap {
  int width = 0, height = 0;
  std::vector<unsigned char> coverage;
};

// A font measured once, at its first use: its advances and line height,
// and the coverage (one byte a pixel) of each glyph drawn so far, rendered
// when a text first needs it: the title's large faces draw a dozen or two
// of their glyphs. Every display set-up loads the same faces and sizes again
// for its new renderer; their atlases are made from here instead of
// rendering again.
struct Rasterised {
  bool done = false;         // measured (or found changed since it was checked)
  bool measured = false;     // the face could be read
  detail::FontRec metrics;   // advances; offsets of the glyphs rendered; no atlas, no places
  std::vector<Bitmap> glyphs = std::vector<Bitmap>(256);
  std::bitset<256> rendered;   // glyphs rendered, or with nothing to render
  std::bitset<256> wanted;     // the glyphs any handle has drawn: atlases are made with these
};
struct FontKey {
  std::string path;
  int pixelSize;
  off_t bytes;
  time_t modified;
  long modifiedNs;
  bool operator<(const FontKey& o) const {
    return std::tie(path, pixelSize, bytes, modified, modifiedNs) <
           std::tie(o.path, o.pixelSize, o.bytes, o.modified, o.modifiedNs);
  }
};
std::map<FontKey, Rasterised> RasterisedFonts;

// Packs the wanted glyphs in rows into an atlas texture about as wide as it
// is high, placing them in font.glyph; false when the texture cannot be made.
bool MakeAtlas(const Rasterised& r, detail::FontRec& font) {
  long area = 0;
  int widest = 0;
  for (size_t ch = 0; ch < r.glyphs.size(); ++ch) {
    const Bitmap& b = r.glyphs[ch];
    if (!r.wanted[ch] || b.width == 0) continue;
    area += static_cast<long>(b.width + 1) * (b.height + 1);
    widest = std::max(widest, b.width);
  }
  int atlasW = 16;
  while (static_cast<long>(atlasW) * atlasW < area || atlasW < widest + 2) atlasW *= 2;
  std::array<SDL_Rect, 256> places{};
  int penX = 1, penY = 1, rowH = 0;
  for (size_t ch = 0; ch < r.glyphs.size(); ++ch) {
    const Bitmap& b = r.glyphs[ch];
    if (!r.wanted[ch] || b.width == 0) continue;
    if (penX + b.width + 1 > atlasW) {
      penX = 1;
      penY += rowH + 1;
      rowH = 0;
    }
    places[ch] = SDL_Rect{penX, penY, b.width, b.height};
    penX += b.width + 1;
    rowH = std::max(rowH, b.height);
  }
  const int atlasH = penY + rowH + 1;
  std::vector<Uint32> pixels(static_cast<size_t>(atlasW) * atlasH, 0x00FFFFFFu);
  for (size_t ch = 0; ch < r.glyphs.size(); ++ch) {
    const Bitmap& b = r.glyphs[ch];
    const SDL_Rect& at = places[ch];
    for (int y = 0; y < at.h; ++y)
      for (int x = 0; x < at.w; ++x)
        pixels[static_cast<size_t>(at.y + y) * atlasW + at.x + x] |=
            Uint32{b.coverage[static_cast<size_t>(y) * b.width + x]} << 24;
  }
  SDL_Texture* atlas = detail::MakeTexture(pixels.data(), atlasW, atlasH, true);
  if (!atlas) return false;
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
  detail::DropTexture(font.atlas);
  font.atlas = atlas;
  font.glyph = places;
  font.held = r.wanted;
  return true;
}

bool Measure(const FontKey& key, Rasterised& r);
void RenderGlyphs(const FontKey& key, const std::bitset<256>& glyphs, Rasterised& r);

// True when the file opens as a face FreeType can read.
bool IsFontFile(const std::string& path) {
  if (!StartFreeType()) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(Library, path.c_str(), 0, &face) != 0) return false;
  FT_Done_Face(face);
  return true;
}

// The font, measured at its first use, its atlas made anew whenever a text
// needs glyphs it lacks. The rasterised fonts are never removed, so the
// reference stays good.
int UploadFont(const FontKey& key, Rasterised& r) {
  detail::FontRec font;
  font.prepareMetrics = [&r, &key](detail::FontRec& f) {
    if (!r.done) {
      r.done = true;
      // A file that changed since it was checked keeps the metrics empty.
      ++detail::FontRasterisations;
      r.measured = Measure(key, r);
    }
    f.offsetX = r.metrics.offsetX;
    f.offsetY = r.metrics.offsetY;
    f.advance = r.metrics.advance;
    f.lineHeight = r.metrics.lineHeight;
  };
  font.addGlyphs = [&r, &key](detail::FontRec& f, const std::string& text) {
    bool lacking = false;
    for (unsigned char c : text) lacking = lacking || !f.held[c];
    if (!lacking || !r.measured) return;
    std::bitset<256> unrendered;
    for (unsigned char c : text)
      if (!r.rendered[c]) unrendered.set(c);
    if (unrendered.any()) RenderGlyphs(key, unrendered, r);
    bool added = false;
    for (unsigned char c : text)
      if (!r.wanted[c] && r.glyphs[c].width > 0) {
        r.wanted.set(c);
        added = true;
      }
    if (added || (f.held & r.wanted) != r.wanted) MakeAtlas(r, f);
    f.offsetX = r.metrics.offsetX;
    f.offsetY = r.metrics.offsetY;
    // Glyphs with no ink (a space, a code the face lacks) are held as nothing.
    for (unsigned char c : text)
      if (r.glyphs[c].width == 0) f.held.set(c);
  };
  return detail::AddFont(font);
}

// The face at the key's size, or null when the file is no usable font or no
// longer the file the key names (the glyphs must match the metrics).
FT_Face OpenSized(const FontKey& key) {
  struct stat st {};
  if (!StartFreeType() || stat(key.path.c_str(), &st) != 0 || st.st_size != key.bytes ||
      st.st_mtim.tv_sec != key.modified || st.st_mtim.tv_nsec != key.modifiedNs)
    return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(Library, key.path.c_str(), 0, &face) != 0) return nullptr;
  // The size asked for is the height of a line of text, as the framework's
  // layouts assume, not the em size: faces with tall ascenders and deep
  // descenders would otherwise spill into the next line.
  const int pixelSize = key.pixelSize;
  FT_UInt em = static_cast<FT_UInt>(pixelSize);
  if (face->height > 0 && face->height > face->units_per_EM)
    em = static_cast<FT_UInt>(static_cast<long>(pixelSize) * face->units_per_EM / face->height);
  if (em < 1) em = 1;
  if (FT_Set_Pixel_Sizes(face, 0, em) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  // Faces whose capitals are tall for their line are brought down to the
  // proportions the layouts were drawn with: capitals about 62% of the size.
  if (FT_Load_Char(face, 'H', FT_LOAD_DEFAULT) == 0) {
    const double cap = face->glyph->metrics.height / 64.0;
    const double wanted = 0.62 * pixelSize;
    if (cap > wanted * 1.05) {
      em = static_cast<FT_UInt>(em * wanted / cap + 0.5);
      if (em < 1) em = 1;
      FT_Set_Pixel_Sizes(face, 0, em);
    }
  }
  return face;
}

// Codes with a glyph: Latin-1 without its control codes.
bool Printable(int ch) { return ch >= 32 && (ch < 127 || ch >= 160) && ch < 256; }

// The face's line height and every glyph's advance (loading a glyph gives
// its advance; only rendering gives its pixels); false when the file is no
// usable font.
bool Measure(const FontKey& key, Rasterised& r) {
  FT_Face face = OpenSized(key);
  if (!face) return false;
  detail::FontRec font;
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descender = static_cast<int>(face->size->metrics.descender >> 6);
  font.lineHeight = ascender - descender;
  for (int ch = 0; ch < 256; ++ch) {
    if (!Printable(ch) || FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_DEFAULT) != 0) {
      r.rendered.set(static_cast<size_t>(ch));   // nothing to render
      continue;
    }
    font.advance[ch] = static_cast<int>(face->glyph->advance.x >> 6);
  }
  FT_Done_Face(face);
  r.metrics = font;
  return true;
}

// Renders the glyphs anti-aliased, keeping their coverage and offsets. A
// file that changed since it was measured gives none: they draw as nothing.
void RenderGlyphs(const FontKey& key, const std::bitset<256>& glyphs, Rasterised& r) {
  FT_Face face = OpenSized(key);
  const int ascender = face ? static_cast<int>(face->size->metrics.ascender >> 6) : 0;
  for (int ch = 0; ch < 256; ++ch) {
    if (!glyphs[static_cast<size_t>(ch)]) continue;
    r.rendered.set(static_cast<size_t>(ch));
    if (!face || FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
      continue;
    ++detail::GlyphsRendered;
    const FT_GlyphSlot slot = face->glyph;
    r.metrics.offsetX[ch] = slot->bitmap_left;
    r.metrics.offsetY[ch] = ascender - slot->bitmap_top;
    Bitmap& b = r.glyphs[static_cast<size_t>(ch)];
    b.width = static_cast<int>(slot->bitmap.width);
    b.height = static_cast<int>(slot->bitmap.rows);
    if (b.height == 0) b.width = 0;
    b.coverage.resize(static_cast<size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        b.coverage[static_cast<size_t>(y) * b.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
  }
  if (face) FT_Done_Face(face);
}
}  // namespace

int LoadFont(const std::string& path, int pixelSize) {
  if (!detail::Scr.renderer || pixelSize <= 0 || pixelSize > 1000) return 0;
  // The file's size and time are part of the key, so a changed file is read again.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  // By its full path: the font is read at its first use, from whatever folder is current then.
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    full = CurrentDir();
    if (full.empty() || full.back() != '/') full += '/';
    full += path;
  }
  const FontKey key{full, pixelSize, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  auto found = RasterisedFonts.find(key);
  if (found == RasterisedFonts.end()) {
    if (!IsFontFile(full)) return 0;
    found = RasterisedFonts.emplace(key, Rasterised{}).first;
  }
  return UploadFont(found->first, found->second);
}

}  // namespace plat
