// Animated GIF clips through giflib, written whole or not at all.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/files/atomic_file.h"
#include "platform/platform.h"

namespace plat {
namespace {
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(length), static_cast<FILE*>(gif->UserData)));
}

// The box of pixels that differ from the previous frame (the whole frame for
// the first); false when none differ.
bool ChangedBox(const uint8_t* now, const uint8_t* before, int width, int height, int& left, int& top, int& right,
                int& bottom) {
  if (!before) {
    left = top = 0, right = width, bottom = height;
    return true;
  }
  left = width, top = height, right = 0, bottom = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* a = now + static_cast<size_t>(y) * width;
    const uint8_t* b = before + static_cast<size_t>(y) * width;
    if (std::memcmp(a, b, static_cast<size_t>(width)) == 0) continue;
    int x0 = 0, x1 = width;
    while (a[x0] == b[x0]) ++x0;
    while (a[x1 - 1] == b[x1 - 1]) --x1;
    left = std::min(left, x0), right = std::max(right, x1);
    top = std::min(top, y), bottom = y + 1;
  }
  return right > left;
}

bool Encode(FILE* file, int width, int height, const uint8_t* palette, int transparent,
            const std::vector<GifFrame>& frames) {
  int error = 0;
  GifFileType* gif = EGifOpen(file, WriteToFile, &error);
  if (!gif) return false;
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  bool ok = map != nullptr;
  if (ok) {
    for (int i = 0; i < 256; ++i)
      map->Colors[i] = GifColorType{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  }
  // Loops forever: the NETSCAPE2.0 application extension, count 0.
  const GifByteType loop[3] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
       EGifPutExtensionTrailer(gif) == GIF_OK;

  // Each frame after the first is the box that changed, with the pixels
  // that did not change inside it transparent over the frame before: a
  // still background costs next to nothing, and a frame with no change at
  // all is one transparent pixel shown for its time.
  std::vector<uint8_t> row(static_cast<size_t>(width));
  const uint8_t* before = nullptr;
  for (size_t f = 0; ok && f < frames.size(); ++f) {
    const uint8_t* now = frames[f].pixels;
    int left = 0, top = 0, right = 1, bottom = 1;
    const bool changed = ChangedBox(now, before, width, height, left, top, right, bottom);
    if (!changed) left = top = 0, right = bottom = 1;
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.DelayTime = frames[f].delayCs;
    gcb.TransparentColor = before && transparent >= 0 ? transparent : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
         EGifPutImageDesc(gif, left, top, right - left, bottom - top, false, nullptr) == GIF_OK;
    for (int y = top; ok && y < bottom; ++y) {
      const uint8_t* a = now + static_cast<size_t>(y) * width;
      const uint8_t* b = before ? before + static_cast<size_t>(y) * width : nullptr;
      for (int x = left; x < right; ++x) {
        const bool same = b && transparent >= 0 && a[x] == b[x];
        row[static_cast<size_t>(x - left)] = same ? static_cast<uint8_t>(transparent) : a[x];
      }
      ok = EGifPutLine(gif, row.data(), right - left) == GIF_OK;
    }
    before = now;
  }
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  GifFreeMapObject(map);
  return ok;
}
}  // namespace

FileResult SaveGif(const std::string& path, int width, int height, const uint8_t* palette, int transparent,
                   const std::vector<GifFrame>& frames, bool newFileOnly) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || frames.empty() || !palette)
    return detail::FileFailure("nothing to write", 0);
  return detail::WriteFileAtomically(path, [&](FILE* file) {
    return Encode(file, width, height, palette, transparent, frames);
  }, newFileOnly ? detail::Existing::Keep : detail::Existing::Replace);
}

}  // namespace plat
