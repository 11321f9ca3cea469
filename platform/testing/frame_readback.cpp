// Read-backs of presented frames for tests.
#include "platform/internal.h"
#include "platform/testing/testing.h"

namespace plat {
using namespace detail;

int TestFramesPresented() { return Run.framesPresented; }

uint32_t TestReadPixel(int canvasX, int canvasY) {
  if (Scr.lastFrame.empty() || Scr.canvasW <= 0 || Scr.canvasH <= 0) return 0;
  // Canvas coordinates scale to the stored frame's size; with a canvas 320 wide and a frame 640
  // wide, canvasX 10 reads frame column 20.
  const int x = canvasX * Scr.lastFrameW / Scr.canvasW;
  const int y = canvasY * Scr.lastFrameH / Scr.canvasH;
  if (x < 0 || y < 0 || x >= Scr.lastFrameW || y >= Scr.lastFrameH) return 0;
  // Each pixel is four bytes, and the first three are packed as red, green and blue.
  const uint8_t* p = &Scr.lastFrame[(static_cast<size_t>(y) * Scr.lastFrameW + x) * 4];
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

}  // namespace plat
