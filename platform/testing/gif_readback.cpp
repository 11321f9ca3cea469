// Reads a GIF back through giflib for the clip tests.
#include <gif_lib.h>

#include <cstring>

#include "platform/testing/testing.h"

namespace plat {

GifInfo TestReadGif(const std::string& path) {
  GifInfo info;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  // A file that fails to open leaves read false and every field empty.
  if (!gif) return info;
  if (DGifSlurp(gif) == GIF_OK && gif->SWidth > 0 && gif->SHeight > 0) {
    info.read = true;
    info.width = gif->SWidth;
    info.height = gif->SHeight;
    if (gif->SColorMap)
      for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType& c = gif->SColorMap->Colors[i];
        // The global colour table is flattened into R, G, B triples.
        info.palette.insert(info.palette.end(), {c.Red, c.Green, c.Blue});
      }
    info.lastPicture.assign(static_cast<size_t>(info.width) * info.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      // Looping is marked by a NETSCAPE2.0 application block followed by a sub-block of 1 and then
      // a two-byte loop count of 0.
      for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
        const ExtensionBlock& a = image.ExtensionBlocks[e];
        const ExtensionBlock& b = image.ExtensionBlocks[e + 1];
        if (a.Function == APPLICATION_EXT_FUNC_CODE && a.ByteCount == 11 &&
            std::memcmp(a.Bytes, "NETSCAPE2.0", 11) == 0 && b.ByteCount == 3 && b.Bytes[0] == 1 &&
            b.Bytes[1] == 0 && b.Bytes[2] == 0)
          info.loops = true;
      }
      GraphicsControlBlock gcb{};
      // The transparent index defaults to none before the frame's control block is read.
      gcb.TransparentColor = NO_TRANSPARENT_COLOR;
      DGifSavedExtensionToGCB(gif, i, &gcb);
      info.delays.push_back(gcb.DelayTime);
      const GifImageDesc& d = image.ImageDesc;
      // Each frame is drawn over the picture at its offset. Transparent pixels and pixels past the
      // screen's edge keep what earlier frames put there, so the result is the last frame composed
      // over every frame before it.
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          const int px = d.Left + x, py = d.Top + y;
          const uint8_t v = image.RasterBits[static_cast<size_t>(y) * d.Width + x];
          if (px >= info.width || py >= info.height || v == gcb.TransparentColor) continue;
          info.lastPicture[static_cast<size_t>(py) * info.width + px] = v;
        }
    }
  }
  DGifCloseFile(gif, &error);
  return info;
}

}  // namespace plat
