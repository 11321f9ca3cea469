// TrueType fonts rasterised anti-aliased by FreeType into one glyph atlas
// per font and size, covering Latin-1.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "platform/fonts_internal.h"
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

// A font rasterised once, at its first use: its metrics and its atlas's
// coverage, one byte a pixel. Every display set-up loads the same faces and
// sizes again for its new renderer; they are uploaded from here instead of
// rasterised again. The atlas holds the ASCII glyphs until a text with one
// of Latin-1's upper half (160-255) is drawn: the program's own texts are
// ASCII, and those glyphs would double a large size's atlas.
struct Rasterised {
  bool done = false;
  bool upperHalf = false;    // the atlas holds glyphs 160-255 too
  detail::FontRec metrics;   // without its atlas texture
  int atlasW = 0, atlasH = 0;
  std::vector<unsigned char> coverage;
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

// The atlas texture made from the coverage, or null.
SDL_Texture* MakeAtlas(const Rasterised& r) {
  std::vector<Uint32> pixels(r.coverage.size());
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (Uint32{r.coverage[i]} << 24) | 0x00FFFFFFu;
  SDL_Texture* atlas = SDL_CreateTexture(detail::Scr.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, r.atlasW, r.atlasH);
  if (!atlas) return nullptr;
  SDL_UpdateTexture(atlas, nullptr, pixels.data(), r.atlasW * 4);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(atlas, SDL_ScaleModeLinear);
  return atlas;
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

// The font, rasterised at its first use and its atlas made from the coverage
// at its first drawing. The rasterised fonts are never removed, so the
// reference stays good.
int UploadFont(const FontKey& key, Rasterised& r) {
  detail::FontRec font;
  font.prepareMetrics = [&r, path = key.path, size = key.pixelSize](detail::FontRec& f) {
    if (!r.done) {
      r.done = true;
      // A file that changed since it was checked keeps the metrics empty.
      ++detail::FontRasterisations;
      Rasterise(path, size, false, &r);
    }
    f.glyph = r.metrics.glyph;
    f.offsetX = r.metrics.offsetX;
    f.offsetY = r.metrics.offsetY;
    f.advance = r.metrics.advance;
    f.lineHeight = r.metrics.lineHeight;
  };
  // The glyphs' places go with the atlas they were packed for.
  font.makeAtlas = [&r, path = key.path, size = key.pixelSize](detail::FontRec& f) {
    f.atlas = r.coverage.empty() ? nullptr : MakeAtlas(r);
    f.glyph = r.metrics.glyph;
    if (!f.atlas || r.upperHalf) return;
    f.widenAtlas = [&r, path, size](detail::FontRec& wide) {
      if (!r.upperHalf) {
        Rasterised full;
        if (!Rasterise(path, size, true, &full)) return;   // the file changed: ASCII only
        r = full;
        r.done = true;
      }
      if (SDL_Texture* atlas = MakeAtlas(r)) {
        SDL_DestroyTexture(wide.atlas);
        wide.atlas = atlas;
        wide.glyph = r.metrics.glyph;
      }
    };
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

  // Render every glyph first, then pack them in rows into an atlas about
  // as wide as it is high.
  std::vector<Bitmap> glyphs(256);
  long area = 0;
  for (int ch = 32; ch < 256; ++ch) {
    if (ch >= 127 && ch < 160) continue;
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    font.advance[ch] = static_cast<int>(slot->advance.x >> 6);
    font.offsetX[ch] = slot->bitmap_left;
    font.offsetY[ch] = ascender - slot->bitmap_top;
    Bitmap& b = glyphs[ch];
    b.width = static_cast<int>(slot->bitmap.width);
    b.height = static_cast<int>(slot->bitmap.rows);
    b.coverage.resize(static_cast<size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        b.coverage[static_cast<size_t>(y) * b.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    if (ch < 160 || upperHalf) area += static_cast<long>(b.width + 2) * (b.height + 2);
  }
  FT_Done_Face(face);

  int atlasW = 64;
  while (static_cast<long>(atlasW) * atlasW < area) atlasW *= 2;
  int penX = 1, penY = 1, rowH = 0;
  for (int ch = 0; ch < 256; ++ch) {
    const Bitmap& b = glyphs[ch];
    if (b.width == 0 || (ch >= 160 && !upperHalf)) continue;
    if (penX + b.width + 1 > atlasW) {
      penX = 1;
      penY += rowH + 1;
      rowH = 0;
    }
    font.glyph[ch] = SDL_Rect{penX, penY, b.width, b.height};
    penX += b.width + 1;
    if (b.height > rowH) rowH = b.height;
  }
  const int atlasH = penY + rowH + 1;
  out->coverage.assign(static_cast<size_t>(atlasW) * atlasH, 0);
  for (int ch = 0; ch < 256; ++ch) {
    const Bitmap& b = glyphs[ch];
    const SDL_Rect& r = font.glyph[ch];
    if (ch >= 160 && !upperHalf) continue;
    for (int y = 0; y < b.height; ++y)
      std::copy_n(b.coverage.begin() + static_cast<long>(y) * b.width, b.width,
                  out->coverage.begin() + static_cast<long>(r.y + y) * atlasW + r.x);
  }
  out->metrics = font;
  out->upperHalf = upperHalf;
  out->atlasW = atlasW;
  out->atlasH = atlasH;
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
