/*
 * Draws sprites, animation frames, text and rotated rectangle fills straight through SDL's
 * renderer, and paces frames against a deadline on the monotonic clock, so benchmarks can time the
 * same work without the framework's quad path. Sprites and frames make one SDL call each, text one
 * call per glyph, and fills one geometry call per batch. Each textured draw first sets its
 * texture's blend mode, colour and alpha once, then has the framework forget its cached texture
 * state. A bench frame is BenchPlainClear, then the draws, then BenchPlainFrameEnd, which flushes,
 * waits, polls events and presents.
 */
#include "platform/testing/bench_reference.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "platform/fonts/fonts_internal.h"
#include "platform/video/images_internal.h"
#include "platform/internal.h"

namespace plat {
using namespace detail;

namespace {
// The image to draw plainly, its texture's modulation set once as a bare
// program would (not per sprite); null when there is nothing to draw.
const ImageRec* PreparePlainImage(int image) {
  const ImageRec* img = FindImage(image);
  // Returns null for an unknown image, an image without a texture, or no renderer, so both callers
  // then draw nothing.
  if (!img || !img->texture || !Scr.renderer) return nullptr;
  SDL_SetTextureBlendMode(img->texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(img->texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(img->texture, 255);
  detail::ForgetTextureState();  // the framework's path must set its own state again
  return img;
}
}  // namespace

void BenchDrawPlainSprites(int image, int n, const float* xs, const float* ys, const float* angles,
                           float scale) {
  const ImageRec* img = PreparePlainImage(image);
  if (!img) return;
  SDL_Texture* tex = img->texture;
  // Every sprite uses cell 0, so the source rectangle and the scaled size are worked out once,
  // outside the loop.
  const SDL_Rect src = CellRect(*img, 0);
  const float w = src.w * scale, h = src.h * scale;
  // The scaled handle serves twice: it offsets the destination so the handle lands on (xs[i],
  // ys[i]), and it is the rotation centre, which SDL takes relative to the destination's corner.
  // For example, handle (8, 8) at scale 2 and position (100, 50) gives a destination corner of
  // (84, 34) and a centre of (16, 16).
  const SDL_FPoint centre{img->hx * scale, img->hy * scale};
  // Each array must hold at least n entries; an n of zero or less draws nothing.
  for (int i = 0; i < n; ++i) {
    const SDL_FRect dst{xs[i] - centre.x, ys[i] - centre.y, w, h};
    SDL_RenderCopyExF(Scr.renderer, tex, &src, &dst, angles[i], &centre, SDL_FLIP_NONE);
  }
}

void BenchDrawPlainFrames(int image, int n, const int* frames, const float* xs, const float* ys,
                          const float* sx, const float* sy, const float* angles) {
  const ImageRec* img = PreparePlainImage(image);
  if (!img) return;
  SDL_Texture* tex = img->texture;
  for (int i = 0; i < n; ++i) {
    const SDL_Rect src = CellRect(*img, frames[i]);
    // The magnitudes size the destination and scale the handle, while the signs become flip flags,
    // since a destination rectangle cannot have a negative size.
    const float ax = std::fabs(sx[i]), ay = std::fabs(sy[i]);
    const SDL_FPoint centre{img->hx * ax, img->hy * ay};
    const SDL_FRect dst{xs[i] - centre.x, ys[i] - centre.y, src.w * ax, src.h * ay};
    // Each negative scale sets its own bit, so sx = -1 with sy = -2 gives both flags ORed
    // together.
    const int flip = (sx[i] < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy[i] < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(Scr.renderer, tex, &src, &dst, angles[i], &centre, static_cast<SDL_RendererFlip>(flip));
  }
}

void BenchDrawPlainText(int font, const std::string& text, float x, float y) {
  const FontRec* f = FindFont(font);
  // The same set-up as PreparePlainImage, done on the font's atlas.
  if (!f || !f->atlas || !Scr.renderer) return;
  SDL_SetTextureBlendMode(f->atlas, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(f->atlas, 255, 255, 255);
  SDL_SetTextureAlphaMod(f->atlas, 255);
  detail::ForgetTextureState();
  // pen is the horizontal advance in whole pixels from x. Each byte, read as unsigned, indexes the
  // font's glyph, offset and advance tables directly.
  int pen = 0;
  for (unsigned char c : text) {
    const SDL_Rect& src = f->glyph[c];
    // A glyph with an empty atlas rectangle, such as a space, draws nothing but still moves the
    // pen.
    if (src.w > 0 && src.h > 0) {
      const SDL_FRect dst{x + static_cast<float>(pen + f->offsetX[c]),
                          y + static_cast<float>(f->offsetY[c]), static_cast<float>(src.w),
                          static_cast<float>(src.h)};
      SDL_RenderCopyF(Scr.renderer, f->atlas, &src, &dst);
    }
    pen += f->advance[c];
  }
}

void BenchFillRotatedRect(float x, float y, float w, float h, float degrees, int r, int g, int b,
                          bool blend) {
  if (!Scr.renderer) return;
  // The corners turn about (x, y), the rectangle's top-left corner, by the usual 2D rotation; at
  // 90 degrees, corner (w, 0) goes to (x, y + w).
  const float rad = degrees * static_cast<float>(M_PI) / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  const float px[4] = {0, w, w, 0}, py[4] = {0, 0, h, h};
  const SDL_Color colour{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), 255};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = SDL_Vertex{SDL_FPoint{x + px[i] * c - py[i] * s, y + px[i] * s + py[i] * c}, colour,
                      SDL_FPoint{0, 0}};
  // Two triangles, 0-1-2 and 0-2-3, cover the quad; with no texture, only the vertex colour fills
  // it.
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  // With blending off, the opaque colour overwrites the destination; with it on, the result is the
  // same but the destination is read.
  SDL_SetRenderDrawBlendMode(Scr.renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(Scr.renderer, nullptr, v, 4, kIndices, 6);
}

void BenchFillRotatedRects(int n, float x, const float* ys, float w, float h, float degrees,
                           const unsigned char* rgb, bool blend, float piece) {
  if (!Scr.renderer || n <= 0) return;
  const float rad = degrees * static_cast<float>(M_PI) / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  // Pieces along the width: w = 1000 with piece = 300 gives ceil(3.33) = 4 pieces of step 250,
  // while a piece of 0 or less keeps a single piece of the full width.
  const int pieces = piece > 0 ? static_cast<int>(std::ceil(w / piece)) : 1;
  const float step = w / pieces;
  // The window's extent in drawing units (the renderer is scaled to the canvas).
  int outW = 0, outH = 0;
  float scaleX = 1, scaleY = 1;
  SDL_GetRendererOutputSize(Scr.renderer, &outW, &outH);
  SDL_RenderGetScale(Scr.renderer, &scaleX, &scaleY);
  // The output size divided by the renderer's scale gives the window's extent in the coordinates
  // the vertices use.
  const float right = outW / scaleX, bottom = outH / scaleY;
  std::vector<SDL_Vertex> v;
  std::vector<int> indices;
  for (int r = 0; r < n; ++r) {
    const SDL_Color colour{rgb[3 * r], rgb[3 * r + 1], rgb[3 * r + 2], 255};
    for (int k = 0; k < pieces; ++k) {
      const float px[4] = {k * step, (k + 1) * step, (k + 1) * step, k * step}, py[4] = {0, 0, h, h};
      SDL_FPoint q[4];
      // The rotated piece's bounding box, used by the culling test below.
      float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
      for (int i = 0; i < 4; ++i) {
        q[i] = SDL_FPoint{x + px[i] * c - py[i] * s, ys[r] + px[i] * s + py[i] * c};
        minX = std::min(minX, q[i].x);
        minY = std::min(minY, q[i].y);
        maxX = std::max(maxX, q[i].x);
        maxY = std::max(maxY, q[i].y);
      }
      // Culling applies only when bands are cut, and only to pieces whose box lies wholly outside
      // the window; a single-piece rectangle is always sent.
      if (pieces > 1 && (maxX < 0 || maxY < 0 || minX > right || minY > bottom)) continue;
      // The vertices of all rectangles share one array, so each piece's indices are offset by the
      // number of vertices already pushed.
      const int base = static_cast<int>(v.size());
      for (const SDL_FPoint& p : q) v.push_back(SDL_Vertex{p, colour, SDL_FPoint{0, 0}});
      for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
  }
  // Everything goes out in one geometry call, so n rectangles cost one draw call.
  SDL_SetRenderDrawBlendMode(Scr.renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(Scr.renderer, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

namespace {
// Milliseconds on the monotonic clock, which changes to the wall clock do not move.
double PlainMonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}
}  // namespace

void BenchPlainClear() {
  if (!Scr.renderer) return;
  SDL_SetRenderDrawColor(Scr.renderer, 0, 0, 0, 255);
  SDL_RenderClear(Scr.renderer);
}

void BenchPlainFrameEnd(double& deadlineMs) {
  const double now = PlainMonotonicMs();
  // The deadline steps one 60 Hz frame, about 16.67 ms, per call. It restarts from now when unset
  // (0 or less) or when now is more than a frame past it, so a slow frame leaves no backlog of
  // frames that skip their wait. For example, a deadline of 1000 with now at 1005 gives 1016.67,
  // while now at 1030 gives 1030.
  deadlineMs = deadlineMs <= 0 || now - deadlineMs > 1000.0 / 60.0 ? now : deadlineMs + 1000.0 / 60.0;
  // The drawing is flushed before the wait, so the driver gets the queued work first.
  if (Scr.renderer) SDL_RenderFlush(Scr.renderer);
  if (Scr.glFlush) Scr.glFlush();
  while (PlainMonotonicMs() + 2.0 < deadlineMs) SDL_Delay(1);
  timespec target{};
  target.tv_sec = static_cast<time_t>(deadlineMs / 1000.0);
  // The millisecond deadline is split into seconds and nanoseconds; the clamp keeps tv_nsec in
  // range if rounding reaches a full second.
  target.tv_nsec = static_cast<long>((deadlineMs - target.tv_sec * 1000.0) * 1.0e6);
  if (target.tv_nsec > 999999999L) target.tv_nsec = 999999999L;
  // A sleep interrupted by a signal restarts with the same absolute target.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
  }
  SDL_Event event;
  // Pending events are drained and discarded.
  while (SDL_PollEvent(&event)) {
  }
  if (Scr.renderer) SDL_RenderPresent(Scr.renderer);
}

}  // namespace plat
