// Images: textures cut into equal cells, each with a handle point and a copy
// of its pixels for reads and overlap tests.
#include <cmath>
#include <memory>

#include "platform/internal.h"
#include "platform/video/images_internal.h"

namespace plat {
namespace detail {
// Slot n-1 holds handle n. A freed slot stays as null, so the handles of the other images never
// shift.
std::vector<std::unique_ptr<ImageRec>> Images;
bool AutoMidHandle = false;

// Handles start at 1. An out-of-range handle gives null, and so does a freed slot, because its
// reset unique_ptr gives null.
ImageRec* FindImage(int handle) {
  if (handle <= 0 || handle > static_cast<int>(Images.size())) return nullptr;
  return Images[handle - 1].get();
}

// Example: a 320 x 320 sheet with 32 x 32 cells has 100 cells. If first is 90 and count is 20,
// count is cut to 10. If first is 120, count becomes -20 and the call returns 0.
int AddImage(int width, int height, std::vector<uint32_t> argb, bool filtered, int cellW, int cellH,
             int first, int count) {
  if (!Scr.renderer || width <= 0 || height <= 0) return 0;
  if (cellW <= 0 || cellW > width) cellW = width;
  if (cellH <= 0 || cellH > height) cellH = height;
  // Integer division drops any partial cell at the right or bottom edge.
  const int cells = (width / cellW) * (height / cellH);
  if (first < 0) first = 0;
  if (count <= 0 || first + count > cells) count = cells - first;
  if (count <= 0) return 0;
  SDL_Texture* tex = MakeTexture(argb.data(), width, height, filtered);
  if (!tex) return 0;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  auto rec = std::make_unique<ImageRec>();
  rec->texture = tex;
  rec->texW = width;
  rec->texH = height;
  rec->cellW = cellW;
  rec->cellH = cellH;
  rec->first = first;
  rec->count = count;
  rec->pixels = std::move(argb);
  // Applied only when the image is made. A cell 33 wide gets a handle at x 16.5.
  if (AutoMidHandle) {
    rec->hx = cellW / 2.0f;
    rec->hy = cellH / 2.0f;
  }
  Images.push_back(std::move(rec));
  // New images are always appended, so the returned handle is the new size, and no handle is ever
  // reused.
  return static_cast<int>(Images.size());
}

// A frame outside 0 .. count-1 falls back to frame 0. Example: texW 320 and cellW 32 give 10
// columns; with first 0, frame 13 is cell 13, at x 96, y 32.
SDL_Rect CellRect(const ImageRec& img, int frame) {
  if (frame < 0 || frame >= img.count) frame = 0;
  const int cell = img.first + frame;
  const int columns = img.texW / img.cellW;
  return SDL_Rect{(cell % columns) * img.cellW, (cell / columns) * img.cellH, img.cellW, img.cellH};
}

void DropImages() {
  for (auto& img : Images)
    if (img) DropTexture(img->texture);
  Images.clear();
}
}  // namespace detail
using namespace detail;

void SetAutoMidHandle(bool on) { AutoMidHandle = on; }

// A null rgba gives a sheet of fully transparent black. Passing count 0 to AddImage keeps every
// cell from first onward as a frame.
int CreateImage(int width, int height, const uint8_t* rgba, bool filtered, int cellW, int cellH) {
  if (width <= 0 || height <= 0) return 0;
  std::vector<uint32_t> argb(static_cast<size_t>(width) * height, 0);
  if (rgba) {
    for (size_t i = 0; i < argb.size(); ++i) {
      const uint8_t* p = rgba + i * 4;
      argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  }
  return AddImage(width, height, std::move(argb), filtered, cellW, cellH, 0, 0);
}

int ImageWidth(int image) {
  const ImageRec* img = FindImage(image);
  return img ? img->cellW : 0;
}
int ImageHeight(int image) {
  const ImageRec* img = FindImage(image);
  return img ? img->cellH : 0;
}
int ImageFrames(int image) {
  const ImageRec* img = FindImage(image);
  return img ? img->count : 0;
}

void SetImageHandle(int image, float x, float y) {
  if (ImageRec* img = FindImage(image)) {
    img->hx = x;
    img->hy = y;
  }
}

uint32_t ReadImagePixel(int image, int frame, int x, int y) {
  const ImageRec* img = FindImage(image);
  // x and y are within the frame, not the sheet. Once the pixels are dropped, every read returns
  // 0, the same as a transparent pixel.
  if (!img || img->pixels.empty() || x < 0 || y < 0 || x >= img->cellW || y >= img->cellH) return 0;
  const SDL_Rect cell = CellRect(*img, frame);
  return img->pixels[static_cast<size_t>(cell.y + y) * img->texW + cell.x + x];
}

// After this, Place in the overlap code refuses the image, so every overlap test with it returns
// false.
void KeepNoImagePixels(int image) {
  if (ImageRec* img = FindImage(image)) {
    std::vector<uint32_t>().swap(img->pixels);
    std::vector<uint8_t>().swap(img->shape);
  }
}

// Keeps one bit per pixel: pixel i is bit i % 8 of byte i / 8, so pixel 10 is bit 2 of byte 1.
// Once the pixels are gone, this does nothing.
void KeepImageShapeOnly(int image) {
  ImageRec* img = FindImage(image);
  if (!img || img->pixels.empty()) return;
  img->shape.assign((img->pixels.size() + 7) / 8, 0);
  for (size_t i = 0; i < img->pixels.size(); ++i)
    if ((img->pixels[i] >> 24) != 0) img->shape[i / 8] = static_cast<uint8_t>(img->shape[i / 8] | 1u << (i % 8));
  std::vector<uint32_t>().swap(img->pixels);
}

namespace detail {
// x and y are sheet coordinates; the caller adds the cell's offset.
bool OpaquePixel(const ImageRec& img, int x, int y) {
  const size_t i = static_cast<size_t>(y) * img.texW + x;
  if (!img.pixels.empty()) return (img.pixels[i] >> 24) != 0;
  return !img.shape.empty() && ((img.shape[i / 8] >> (i % 8)) & 1u) != 0;
}
}  // namespace detail

// Only the texture goes; the pixels or shape stay for reads and overlap tests.
void KeepNoImageTexture(int image) {
  ImageRec* img = FindImage(image);
  if (!img || !img->texture) return;
  DropTexture(img->texture);
  img->texture = nullptr;
}

void DrawImage(int image, float x, float y, int frame) {
  const ImageRec* img = FindImage(image);
  if (!img) return;
  // Scale and rotation come from the current Draw state, not from the image.
  DrawQuad(img->texture, CellRect(*img, frame), x, y, img->hx, img->hy, Draw.sx, Draw.sy,
           Draw.rotation);
}

// Leaves a null slot, so this handle then finds nothing and the others keep working.
void FreeImage(int image) {
  if (image <= 0 || image > static_cast<int>(Images.size())) return;
  auto& slot = Images[image - 1];
  if (slot) DropTexture(slot->texture);
  slot.reset();
}

}  // namespace plat
