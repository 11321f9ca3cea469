// TrueType fonts rasterised anti-aliased by FreeType into one glyph atlas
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

// A font rasterised once, at its first use: its metrics and each glyph's
// coverage, one byte a pixel. Every display set-up loads the same faces and
// sizes again for its new renderer; their atlases are made from here instead
// of rasterising again. Only the ASCII glyphs are rasterised until a text
// with one of Latin-1's upper half (160-255) is drawn: the program's own
// texts are ASCII, and those glyphs would double a large size's coverage.
struct Rasterised {
  bool done = false;
  bool upperHalf = false;    // glyphs 160-255 are rasterised too
  detail::FontRec metrics;   // advances and offsets; no atlas, no places
  std::vector<Bitmap> glyphs;
  std::bitset<256> wanted;   // the glyphs any handle has drawn: atlases are made with these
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

bool Rasterise(const std::string& path, int pixelSize, bool upperHalf, Rasterised* out);

// True when the file opens as a face FreeType can read.
bool IsFontFile(const std::string& path) {
  if (!StartFreeType()) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(Library, path.c_str(), 0, &face) != 0) return false;
  FT_Done_Face(face);
  return true;
}

// The font, rasterised at its first use, its atlas made anew whenever a
// text needs glyphs it lacks. The rasterised fonts are never removed, so
// the reference stays good.
int UploadFont(const FontKey& key, Rasterised& r) {
  detail::FontRec font;
  font.prepareMetrics = [&r, path = key.path, size = key.pixelSize](detail::FontRec& f) {
    if (!r.done) {
      r.done = true;
      // A file that changed since it was checked keeps the metrics empty.
      ++detail::FontRasterisations;
      Rasterise(path, size, false, &r);
    }
    f.offsetX = r.metrics.offsetX;
    f.offsetY = r.metrics.offsetY;
    f.advance = r.metrics.advance;
    f.lineHeight = r.metrics.lineHeight;
  };
  font.addGlyphs = [&r, path = key.path, size = key.pixelSize](detail::FontRec& f, const std::string& text) {
    bool lacking = false, upper = false;
    for (unsigned char c : text) {
      lacking = lacking || !f.held[c];
      upper = upper || c >= 160;
    }
    if (!lacking || r.glyphs.empty()) return;
    if (upper && !r.upperHalf) {
      Rasterised full;
      if (Rasterise(path, size, true, &full)) {   // else the file changed: ASCII only
        full.done = true;
        full.wanted = r.wanted;
        r = std::move(full);
      }
    }
    bool added = false;
    for (unsigned char c : text)
      if (!r.wanted[c] && r.glyphs[c].width > 0) {
        r.wanted.set(c);
        added = true;
      }
    if (added || (f.held & r.wanted) != r.wanted) MakeAtlas(r, f);
    // Glyphs with no ink (a space, a code the face lacks) are held as nothing.
    for (unsigned char c : text)
      if (r.glyphs[c].width == 0) f.held.set(c);
  };
  return detail::AddFont(font);
}

// Rasterises the face at the size, its atlas with or without Latin-1's
// upper half; false when the file is no usable font.
bool Rasterise(const std::string& path, int pixelSize, bool upperHalf, Rasterised* out) {
  using detail::FontRec;
  if (!StartFreeType()) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(Library, path.c_str(), 0, &face) != 0) return false;
  // The size asked for is the height of a line of text, as the framework's
  // layouts assume, not the em size: faces with tall ascenders and deep
  // descenders would otherwise spill into the next line.
  FT_UInt em = static_cast<FT_UInt>(pixelSize);
  if (face->height > 0 && face->height > face->units_per_EM)
    em = static_cast<FT_UInt>(static_cast<long>(pixelSize) * face->units_per_EM / face->height);
  if (em < 1) em = 1;
  if (FT_Set_Pixel_Sizes(face, 0, em) != 0) {
    FT_Done_Face(face);
    return false;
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
  FontRec font;
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descender = static_cast<int>(face->size->metrics.descender >> 6);
  font.lineHeight = ascender - descender;

  std::vector<Bitmap> glyphs(256);
  for (int ch = 32; ch < 256; ++ch) {
    if (ch >= 127 && ch < 160) continue;
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    font.advance[ch] = static_cast<int>(slot->advance.x >> 6);
    font.offsetX[ch] = slot->bitmap_left;
    font.offsetY[ch] = ascender - slot->bitmap_top;
    if (ch >= 160 && !upperHalf) continue;   // measured, not kept
    Bitmap& b = glyphs[ch];
    b.width = static_cast<int>(slot->bitmap.width);
    b.height = static_cast<int>(slot->bitmap.rows);
    if (b.height == 0) b.width = 0;
    b.coverage.resize(static_cast<size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        b.coverage[static_cast<size_t>(y) * b.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
  }
  FT_Done_Face(face);
  out->metrics = font;
  out->glyphs = std::move(glyphs);
  out->upperHalf = upperHalf;
  return true;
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
