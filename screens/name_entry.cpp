#include "screens/name_entry.h"

#include "audio/sfx.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "scores/scores.h"

namespace {
bool ConfirmInputHeld() {
  return plat::KeyDown(vk::Escape) || plat::KeyDown(vk::Enter) || plat::MouseDown(1);
}

// No frames are presented while waiting, so each poll ends an input frame
// itself, or a key let go would stay held.
void WaitForConfirmRelease() {
  while (ConfirmInputHeld()) {
    plat::EndInputFrame();
    plat::Sleep(1);
  }
}

void DrawNameEntry() {
  const int W = VirtualWidth, H = VirtualHeight;
  SetDrawColour(0, 255, 0);
  plat::SetFont(FontSlots[6]);
  DrawTextAligned(W / 2, H / 2 - 100, "Enter Your Name", 1, 1);
  plat::SetFont(FontSlots[5]);
  const int width = plat::TextWidth(PlayerName);
  const std::string cursor = Millis() % 600 < 300 ? "_" : " ";
  DrawTextAligned(W / 2 - width / 2, H / 2, PlayerName + cursor, 0, 1);
}
}  // namespace

bool NameAcceptsChar(int code) { return code >= 32 && code <= 255 && code != '|'; }

void EnterName() {
  plat::FlushKeys();
  WaitForConfirmRelease();
  for (;;) {
    BeginFrame(1);
    DrawBackdrop();
    // One character per frame, so a burst typed within a frame arrives in order.
    const int typed = plat::GetTypedChar();
    if (NameAcceptsChar(typed)) PlayerName += static_cast<char>(typed);
    if (plat::KeyHit(vk::Backspace) > 0 && !PlayerName.empty()) PlayerName.pop_back();
    DrawNameEntry();
    const bool done = plat::KeyHit(vk::Enter) > 0 || plat::MouseDown(1) || plat::KeyDown(vk::Escape);
    EndFrame(1);
    if (done) break;
  }
  plat::SeedRandom(Millis());
  WaitForConfirmRelease();
}
