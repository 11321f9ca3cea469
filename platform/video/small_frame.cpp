// The frame drawn again small on the CPU, for the clips. Every quad the
// frame draws is noted as it goes to the renderer, and every texture keeps
// a copy of its pixels at half size; a clip's picture is those quads drawn
// again over the canvas at 400 x 300 or so. Reading a picture back from a
// GL driver costs a frame's worth of waiting and a blit of its own, several
// milliseconds on a software driver; drawing it again costs a fraction of
// one, and on every back end the same.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/system/background_job.h"
#include "platform/internal.h"

namespace plat {
namespace detail {
namespace {
// A texture's pixels as RGBA bytes (0xAABBGGRR), the order of the picture
// itself. Crisp pixel art is kept whole, so the copy picks its pixels as the
// screen does; a smoothly scaled texture (text, logos) at half its size,
// each pixel the mean of a 2 x 2 block weighted by coverage: the picture is
// a third of the canvas or less, so the full size would only be sampled past.
struct SmallTexture {
  int width = 0, height = 0;   // as kept
  int shift = 0;               // 1: halved
  std::vector<uint32_t> rgba;
};

// A quad as drawn: a parallelogram on the canvas (a corner and its two
// sides), textured from src of a texture's copy or filled with the colour.
struct NotedQuad {
  float ox = 0, oy = 0, ux = 0, uy = 0, vx = 0, vy = 0;
  std::shared_ptr<const SmallTexture> texture;   // none: filled
  SDL_Rect src{};
  bool flipX = false, flipY = false;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
};

// ---- whole run
std::unordered_map<SDL_Texture*, std::shared_ptr<const SmallTexture>> Copies;
bool Noting = true;

// ---- this frame: its quads since its clear
std::vector<NotedQuad> Quads;
bool FromClear = false;       // the notes began at the frame's clear
int Clears = 0;               // frames begun: a mark holds only within its frame
size_t Marked = 0;            // the quads of the marked picture
constexpr size_t kMostQuads = 1 << 17;   // a frame past this is not kept (never seen: a few thousand)

// ---- the copy being drawn: its own quads and picture, so that a worker
// thread can draw it while the next frame is made
struct Copy {
  std::vector<NotedQuad> quads;
  int width = 0, height = 0;
  float kx = 1, ky = 1;
  std::vector<uint32_t> picture;   // reused: a clip's capture allocates nothing once running
  std::function<void(const uint8_t* rgba)> done;
};
Copy Job;
bool JobStarted = false;

std::shared_ptr<const SmallTexture> WholeTexture(const uint32_t* argb, int width, int height) {
  auto copy = std::make_shared<SmallTexture>();
  copy->width = width, copy->height = height;
  copy->rgba.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < copy->rgba.size(); ++i) {
    const uint32_t p = argb[i];
    copy->rgba[i] = (p & 0xFF00FF00u) | (p >> 16 & 255) | (p & 255) << 16;
  }
  return copy;
}

std::shared_ptr<const SmallTexture> HalveTexture(const uint32_t* argb, int width, int height) {
  auto small = std::make_shared<SmallTexture>();
  small->shift = 1;
  small->width = (width + 1) / 2;
  small->height = (height + 1) / 2;
  small->rgba.resize(static_cast<size_t>(small->width) * small->height);
  for (int y = 0; y < small->height; ++y)
    for (int x = 0; x < small->width; ++x) {
      // Colours weighted by coverage; a clear block keeps its plain mean,
      // which a multiplied (shade) draw still applies.
      uint32_t a = 0, r = 0, g = 0, b = 0, n = 0, pr = 0, pg = 0, pb = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int sx = 2 * x + dx, sy = 2 * y + dy;
          if (sx >= width || sy >= height) continue;
          const uint32_t p = argb[static_cast<size_t>(sy) * width + sx];
          const uint32_t pa = p >> 24;
          a += pa;
          r += ((p >> 16) & 255) * pa, pr += (p >> 16) & 255;
          g += ((p >> 8) & 255) * pa, pg += (p >> 8) & 255;
          b += (p & 255) * pa, pb += p & 255;
          ++n;
        }
      const uint32_t out =
          a > 0 ? ((a + n / 2) / n) << 24 | ((b + a / 2) / a) << 16 | ((g + a / 2) / a) << 8 | ((r + a / 2) / a)
                : ((pb + n / 2) / n) << 16 | ((pg + n / 2) / n) << 8 | ((pr + n / 2) / n);
      small->rgba[static_cast<size_t>(y) * small->width + x] = out;
    }
  return small;
}

// v / 255 rounded, for v up to 255 * 255.
inline uint32_t Div255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }
inline uint32_t Scale255(uint32_t v, uint32_t by) { return Div255(v * by); }

// One pixel of the picture (RGBA bytes, 0xFFBBGGRR) with a source colour
// blended on in SDL's way; the mode is chosen once a run of pixels, not at
// every pixel.
template <SDL_BlendMode Mode>
inline void Blend(uint32_t& dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  uint32_t dr = dst & 255, dg = (dst >> 8) & 255, db = (dst >> 16) & 255;
  if constexpr (Mode == SDL_BLENDMODE_NONE) {
    dr = r, dg = g, db = b;
  } else if constexpr (Mode == SDL_BLENDMODE_ADD) {
    dr = std::min(255u, dr + Scale255(r, a));
    dg = std::min(255u, dg + Scale255(g, a));
    db = std::min(255u, db + Scale255(b, a));
  } else if constexpr (Mode == SDL_BLENDMODE_MOD) {
    dr = Scale255(dr, r), dg = Scale255(dg, g), db = Scale255(db, b);
  } else {
    if (a == 255) {
      dst = 0xFF000000u | b << 16 | g << 8 | r;
      return;
    }
    dr = Div255(r * a + dr * (255 - a));
    dg = Div255(g * a + dg * (255 - a));
    db = Div255(b * a + db * (255 - a));
  }
  dst = 0xFF000000u | db << 16 | dg << 8 | dr;
}

// Source over the picture by the source's own alpha, red and blue side by
// side in one word: no branch on the alpha, which in sprites changes
// unpredictably from pixel to pixel (a clear texel leaves the pixel as it
// was, exactly).
inline uint32_t Over(uint32_t dst, uint32_t src) {
  const uint32_t a = src >> 24, na = 255 - a;
  uint32_t rb = (src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * na + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  const uint32_t g = Div255(((src >> 8) & 255) * a + ((dst >> 8) & 255) * na);
  return 0xFF000000u | rb | g << 8;
}

// A run of a row in one colour.
template <SDL_BlendMode Mode>
void FillRun(uint32_t* run, int count, const NotedQuad& q) {
  for (int i = 0; i < count; ++i) Blend<Mode>(run[i], q.r, q.g, q.b, q.a);
}

// A run of a row from one row of a texture (an unturned quad), every texel
// within the source: the common case, sprites and glyphs, with nothing
// checked per pixel but the texel's coverage.
template <SDL_BlendMode Mode, bool Plain>
void TextureRowRun(uint32_t* run, int count, const NotedQuad& q, const uint32_t* texels, int32_t tu,
                   int32_t stepU) {
  for (int i = 0; i < count; ++i, tu += stepU) {
    const uint32_t t = texels[(q.src.x + (tu >> 16)) >> q.texture->shift];
    if constexpr (Plain && Mode == SDL_BLENDMODE_BLEND) {
      run[i] = Over(run[i], t);
      continue;
    }
    if ((Mode == SDL_BLENDMODE_BLEND || Mode == SDL_BLENDMODE_ADD) && (t >> 24) == 0) continue;
    if constexpr (Plain) {
      Blend<Mode>(run[i], t & 255, (t >> 8) & 255, (t >> 16) & 255, t >> 24);
    } else {
      const uint32_t a = Scale255(t >> 24, q.a);
      Blend<Mode>(run[i], Scale255(t & 255, q.r), Scale255((t >> 8) & 255, q.g), Scale255((t >> 16) & 255, q.b),
                  a);
    }
  }
}

template <SDL_BlendMode Mode>
void TextureRowRunAs(uint32_t* run, int count, const NotedQuad& q, const uint32_t* texels, int32_t tu,
                     int32_t stepU) {
  if (q.r == 255 && q.g == 255 && q.b == 255 && q.a == 255)
    TextureRowRun<Mode, true>(run, count, q, texels, tu, stepU);
  else
    TextureRowRun<Mode, false>(run, count, q, texels, tu, stepU);
}

// A run of a row from a texture, its texels stepped in 16.16 fixed point.
template <SDL_BlendMode Mode>
void TextureRun(uint32_t* run, int count, const NotedQuad& q, int32_t tu, int32_t tv, int32_t stepU,
                int32_t stepV) {
  const SmallTexture& tex = *q.texture;
  const bool plain = q.r == 255 && q.g == 255 && q.b == 255 && q.a == 255;
  const int lastU = q.src.w - 1, lastV = q.src.h - 1;
  for (int i = 0; i < count; ++i, tu += stepU, tv += stepV) {
    const int tx = (q.src.x + std::clamp(tu >> 16, 0, lastU)) >> tex.shift;
    const int ty = (q.src.y + std::clamp(tv >> 16, 0, lastV)) >> tex.shift;
    if (tx >= tex.width || ty >= tex.height) continue;
    const uint32_t t = tex.rgba[static_cast<size_t>(ty) * tex.width + tx];
    if ((Mode == SDL_BLENDMODE_BLEND || Mode == SDL_BLENDMODE_ADD) && (t >> 24) == 0) continue;
    if (plain) {
      Blend<Mode>(run[i], t & 255, (t >> 8) & 255, (t >> 16) & 255, t >> 24);
      continue;
    }
    const uint32_t a = Scale255(t >> 24, q.a);
    if (a == 0 && Mode != SDL_BLENDMODE_NONE && Mode != SDL_BLENDMODE_MOD) continue;
    Blend<Mode>(run[i], Scale255(t & 255, q.r), Scale255((t >> 8) & 255, q.g), Scale255((t >> 16) & 255, q.b), a);
  }
}

// ceil for the picture's range of values, without a library call.
inline int Ceil(float v) {
  const int i = static_cast<int>(v);
  return i + (v > static_cast<float>(i));
}

// Narrows the pixels from..to of a row to those where s = start + step * x
// lies in [0, 1) (inverse: 1 / step, or 0 for a step of 0).
inline void Within(float start, float step, float inverse, int& from, int& to) {
  if (inverse == 0) {
    if (start < 0 || start >= 1) from = to + 1;
    return;
  }
  float lo = -start * inverse, hi = (1 - start) * inverse;
  if (step < 0) std::swap(lo, hi);
  from = std::max(from, Ceil(std::max(lo, -1e6f)));
  to = std::min(to, Ceil(std::min(hi, 1e6f)) - 1);
}

void DrawNoted(const NotedQuad& q, uint32_t* picture, int width, int height, float kx, float ky) {
  const float ox = q.ox * kx, oy = q.oy * ky, ux = q.ux * kx, uy = q.uy * ky, vx = q.vx * kx, vy = q.vy * ky;
  const float det = ux * vy - uy * vx;
  if (std::fabs(det) < 1e-6f) return;
  const float xs[4] = {ox, ox + ux, ox + ux + vx, ox + vx}, ys[4] = {oy, oy + uy, oy + uy + vy, oy + vy};
  const int top = std::max(0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
  const int bottom = std::min(height - 1, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
  const int left = std::max(0, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
  const int right = std::min(width - 1, static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))));
  if (top > bottom || left > right) return;
  // (u, v), 0-1 along each side, at a pixel's centre: stepped along rows and
  // columns, with no division inside the loops.
  const float inv = 1 / det;
  const float duDx = vy * inv, dvDx = -uy * inv, duDy = -vx * inv, dvDy = ux * inv;
  const float invDu = std::fabs(duDx) > 1e-9f ? 1 / duDx : 0, invDv = std::fabs(dvDx) > 1e-9f ? 1 / dvDx : 0;
  const float px = 0.5f - ox, py = top + 0.5f - oy;
  float uRow = (vy * px - vx * py) * inv, vRow = (-uy * px + ux * py) * inv;
  const SmallTexture* tex = q.texture.get();
  const uint32_t solid = 0xFF000000u | uint32_t{q.b} << 16 | uint32_t{q.g} << 8 | q.r;
  const bool overwrite = q.mode == SDL_BLENDMODE_NONE || (q.mode == SDL_BLENDMODE_BLEND && q.a == 255);
  auto fill = q.mode == SDL_BLENDMODE_ADD ? FillRun<SDL_BLENDMODE_ADD>
              : q.mode == SDL_BLENDMODE_MOD ? FillRun<SDL_BLENDMODE_MOD>
                                            : FillRun<SDL_BLENDMODE_BLEND>;
  auto textured = q.mode == SDL_BLENDMODE_NONE  ? TextureRun<SDL_BLENDMODE_NONE>
                  : q.mode == SDL_BLENDMODE_ADD ? TextureRun<SDL_BLENDMODE_ADD>
                  : q.mode == SDL_BLENDMODE_MOD ? TextureRun<SDL_BLENDMODE_MOD>
                                                : TextureRun<SDL_BLENDMODE_BLEND>;
  auto texturedRow = q.mode == SDL_BLENDMODE_NONE  ? TextureRowRunAs<SDL_BLENDMODE_NONE>
                     : q.mode == SDL_BLENDMODE_ADD ? TextureRowRunAs<SDL_BLENDMODE_ADD>
                     : q.mode == SDL_BLENDMODE_MOD ? TextureRowRunAs<SDL_BLENDMODE_MOD>
                                                   : TextureRowRunAs<SDL_BLENDMODE_BLEND>;
  for (int y = top; y <= bottom; ++y, uRow += duDy, vRow += dvDy) {
    int from = left, to = right;
    Within(uRow, duDx, invDu, from, to);
    Within(vRow, dvDx, invDv, from, to);
    if (from > to) continue;
    uint32_t* row = picture + static_cast<size_t>(y) * width;
    if (!tex) {
      if (overwrite)
        std::fill(row + from, row + to + 1, solid);
      else
        fill(row + from, to - from + 1, q);
      continue;
    }
    // Texels in 16.16 fixed point across the source rectangle, mirrored
    // by counting from its far side.
    const float u = uRow + duDx * from, v = vRow + dvDx * from;
    int32_t tu = static_cast<int32_t>((q.flipX ? 1 - u : u) * q.src.w * 65536.0f);
    int32_t tv = static_cast<int32_t>((q.flipY ? 1 - v : v) * q.src.h * 65536.0f);
    const int32_t stepU = static_cast<int32_t>((q.flipX ? -duDx : duDx) * q.src.w * 65536.0f);
    const int32_t stepV = static_cast<int32_t>((q.flipY ? -dvDx : dvDx) * q.src.h * 65536.0f);
    const int count = to - from + 1;
    const int32_t lastTu = tu + stepU * (count - 1), limitU = q.src.w << 16;
    if (stepV == 0 && tu >= 0 && tu < limitU && lastTu >= 0 && lastTu < limitU && tv >= 0 &&
        (tv >> 16) < q.src.h && (q.src.y + (tv >> 16)) >> tex->shift < tex->height &&
        (q.src.x + q.src.w - 1) >> tex->shift < tex->width) {
      const uint32_t* texels = tex->rgba.data() + static_cast<size_t>((q.src.y + (tv >> 16)) >> tex->shift) * tex->width;
      texturedRow(row + from, count, q, texels, tu, stepU);
    } else {
      textured(row + from, count, q, tu, tv, stepU, stepV);
    }
  }
}
}  // namespace

SDL_Texture* MakeTexture(const uint32_t* argb, int width, int height, bool smooth) {
  if (!Scr.renderer || width <= 0 || height <= 0) return nullptr;
  SDL_Texture* tex =
      SDL_CreateTexture(Scr.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, argb, width * 4);
  SDL_SetTextureScaleMode(tex, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  Copies[tex] = smooth ? HalveTexture(argb, width, height) : WholeTexture(argb, width, height);
  return tex;
}

void DropTexture(SDL_Texture* texture) {
  if (!texture) return;
  // Quads noted this frame keep their copy: a font's atlas is made again
  // mid-frame when a text needs a glyph it lacks.
  Copies.erase(texture);
  SDL_DestroyTexture(texture);
  ForgetTextureState();   // a new texture may take its address
}

namespace {
void DrawJob() {
  Job.picture.assign(static_cast<size_t>(Job.width) * Job.height, 0xFF000000u);
  for (const NotedQuad& q : Job.quads) DrawNoted(q, Job.picture.data(), Job.width, Job.height, Job.kx, Job.ky);
  // Pixels held as 0xAABBGGRR are RGBA bytes on the little-endian machines
  // (and WebAssembly) the program is built for.
  if (Job.done) Job.done(reinterpret_cast<const uint8_t*>(Job.picture.data()));
}
}  // namespace

void ForgetSmallFrame() {
  WaitForBackground();
  JobStarted = false;
  Job.quads.clear();
  Copies.clear();
  Quads.clear();
  FromClear = false;
}

void NoteClear() {
  Quads.clear();
  FromClear = Noting;
  ++Clears;
  Marked = 0;
}

void NoteTexturedQuad(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, float rotation,
                      SDL_FPoint centre, int flip, SDL_BlendMode mode, int alpha) {
  if (!FromClear) return;
  if (Quads.size() >= kMostQuads) {
    FromClear = false;
    return;
  }
  const auto copy = Copies.find(tex);
  if (copy == Copies.end()) return;
  // As the renderer turns it: about the centre, clockwise on the screen.
  const double rad = rotation * M_PI / 180.0;
  const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
  const float cx = dst.x + centre.x, cy = dst.y + centre.y;
  const float dx = dst.x - cx, dy = dst.y - cy;
  NotedQuad q;
  q.ox = cx + dx * c - dy * s;
  q.oy = cy + dx * s + dy * c;
  q.ux = dst.w * c, q.uy = dst.w * s;
  q.vx = -dst.h * s, q.vy = dst.h * c;
  q.texture = copy->second;
  q.src = src;
  q.flipX = (flip & SDL_FLIP_HORIZONTAL) != 0;
  q.flipY = (flip & SDL_FLIP_VERTICAL) != 0;
  q.r = static_cast<uint8_t>(Draw.r), q.g = static_cast<uint8_t>(Draw.g), q.b = static_cast<uint8_t>(Draw.b);
  q.a = static_cast<uint8_t>(alpha);
  q.mode = mode;
  Quads.push_back(std::move(q));
}

void NoteFilledQuads(const std::vector<SDL_Vertex>& v, SDL_BlendMode mode) {
  if (!FromClear) return;
  if (Quads.size() + v.size() / 4 > kMostQuads) {
    FromClear = false;
    return;
  }
  // Four corners a quad, in order round it: a parallelogram.
  for (size_t i = 0; i + 3 < v.size(); i += 4) {
    NotedQuad q;
    q.ox = v[i].position.x, q.oy = v[i].position.y;
    q.ux = v[i + 1].position.x - q.ox, q.uy = v[i + 1].position.y - q.oy;
    q.vx = v[i + 3].position.x - q.ox, q.vy = v[i + 3].position.y - q.oy;
    q.r = v[i].color.r, q.g = v[i].color.g, q.b = v[i].color.b, q.a = v[i].color.a;
    q.mode = mode;
    Quads.push_back(q);
  }
}
}  // namespace detail
using namespace detail;

void NoteFrameDrawing(bool on) {
  Noting = on;
  if (!on) NoteClear();
}

int MarkFrameForCopy() {
  Marked = Quads.size();
  return Clears;
}

bool StartSmallCopy(int width, int height, int mark, std::function<void(const uint8_t* rgba)> done) {
  WaitForBackground();
  JobStarted = false;
  if (!FromClear || mark != Clears || width <= 0 || height <= 0) return false;
  // The quads are copied (their textures shared, never changed), so the
  // frame goes on being noted and drawn while the worker draws.
  Job.quads.assign(Quads.begin(), Quads.begin() + static_cast<std::ptrdiff_t>(Marked));
  Job.width = width, Job.height = height;
  Job.kx = static_cast<float>(width) / Scr.canvasW, Job.ky = static_cast<float>(height) / Scr.canvasH;
  Job.done = std::move(done);
  JobStarted = true;
  if (!RunInBackground(DrawJob)) DrawJob();   // no worker: drawn here
  return true;
}

bool FinishSmallCopy(std::vector<uint8_t>& rgba) {
  WaitForBackground();
  if (!JobStarted) return false;
  JobStarted = false;
  rgba.resize(Job.picture.size() * 4);
  std::memcpy(rgba.data(), Job.picture.data(), rgba.size());
  return true;
}

void WaitForSmallCopy() { WaitForBackground(); }

bool SmallCopyOfFrame(std::vector<uint8_t>& rgba, int width, int height, int mark) {
  return StartSmallCopy(width, height, mark, nullptr) && FinishSmallCopy(rgba);
}

}  // namespace plat
