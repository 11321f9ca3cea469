// The backdrop: diagonal bands, each a step brighter than the one above,
// tinted by a colour that eases toward its target.
#include <cmath>
#include <vector>

#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "platform/platform.h"

float BackdropColour[3];
float BackdropTarget[3];

void MakeBackdrop() {
  const float start[3] = {1.0f, 0.0f, 0.2f};
  for (int i = 0; i < 3; ++i) BackdropColour[i] = BackdropTarget[i] = start[i];
}

void DrawBackdrop() {
  ResetDrawState();
  for (int i = 0; i < 3; ++i) {
    BackdropColour[i] -= (BackdropColour[i] - BackdropTarget[i]) / 16.0f;
    if (std::fabs(BackdropColour[i] - BackdropTarget[i]) < 0.005f) BackdropColour[i] = BackdropTarget[i];
  }
  SetDrawRotation(-45);
  // Every band in one draw call: the backdrop is under every menu frame.
  std::vector<plat::RectFill> bands;
  int brightness = 25;
  for (int i = 0; i <= VirtualHeight; i += 10) {
    brightness += 1;
    // Clamped and truncated as SetDrawColour does.
    SetDrawColour(brightness * BackdropColour[0], brightness * BackdropColour[1],
                  brightness * BackdropColour[2]);
    plat::RectFill band;
    band.x = -100;
    band.y = static_cast<float>(3 * i);
    band.w = static_cast<float>(VirtualWidth + 1800);
    band.h = 30;
    plat::GetColor(band.r, band.g, band.b);
    bands.push_back(band);
  }
  plat::DrawRects(bands);
  ResetDrawState();
}
