// The pointer the frame routine captures is in canvas pixels, whatever the
// size of the window the canvas is stretched onto.
#include <gtest/gtest.h>

#include "display/display_setup.h"
#include "display/frame.h"
#include "platform/platform.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

using PointerScaling = harness::HeadlessDisplay;

TEST_F(PointerScaling, AWindowPointIsCapturedAsTheCanvasPointItShows) {
  // The window is 640 x 480. The expected points are worked out by hand.
  struct Case {
    int canvasW, canvasH, windowX, windowY, canvasX, canvasY;
  };
  const Case cases[] = {
      {1280, 960, 100, 60, 200, 120},     // twice the window each way
      {1280, 960, 639, 479, 1278, 958},   // the window's last pixel
      {1600, 900, 100, 64, 250, 120},     // wide: 2.5 across, 1.875 down
      {640, 480, 33, 77, 33, 77},         // canvas the window's size
  };
  for (const Case& c : cases) {
    VirtualWidth = c.canvasW;
    VirtualHeight = c.canvasH;
    plat::SetVirtualResolution(c.canvasW, c.canvasH);
    plat::TestSetPointerInWindow(c.windowX, c.windowY);
    BeginFrame(1);
    EndFrame(0);
    EXPECT_EQ(MouseX, c.canvasX) << "canvas " << c.canvasW << "x" << c.canvasH;
    EXPECT_EQ(MouseY, c.canvasY) << "canvas " << c.canvasW << "x" << c.canvasH;
  }
}

}  // namespace
