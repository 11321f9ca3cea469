// The frame end: what every frame needs whatever screen is showing. It lives
// with the shell because it opens screens (the settings panel, the pause
// menu, the farewell) that themselves run frames; the shell hands it to
// display/frame.h's EndFrame, below them all, so that any screen can close
// its frame without calling upwards.
#include "app/frame_end.h"

#include <string>

#include "app/closing_screen.h"
#include "app/source_watch.h"
#include "audio/music.h"
#include "display/clip.h"
#include "display/common_assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/notices.h"
#include "display/save_reports.h"
#include "display/screenshot.h"
#include "online/score_client.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "settings/controls.h"
#include "screens/pause_menu.h"
#include "settings/settings.h"
#include "screens/settings_panel.h"

namespace {
void DrawDebugOverlay() {
  plat::DrawText(std::to_string(Fps), 2, 2);
  plat::SetFont(FontSlots[2]);
  auto budget = [](int c) { return std::to_string(DrawCounts[c]) + "/" + std::to_string(DrawLimits[c]); };
  plat::DrawText("Collection : " + std::to_string(GcCount), 2, 40);
  plat::DrawText("Used Memory : " + std::to_string(plat::HeapBytesInUse()), 2, 60);
  plat::DrawText("Drawn Images : " + budget(1), 2, 80);
  plat::DrawText("Drawn Glow : " + budget(2), 2, 100);
  plat::DrawText("Drawn Particles : " + budget(3), 2, 120);
  plat::DrawText("Hit F12 to remove this", 2, 150);
}
}  // namespace

int ShellEndFrame(int showPointer) {
  int result = 0;
  CheckGameSources();   // development builds: edited sources rebuilt and reloaded
  // The world table's requests go on in the background; their news is shown here.
  StepScoreClient();
  for (const std::string& notice : TakeScoreClientNotices()) ShowNotice(notice);
  DrawScorePopups();

  if (plat::KeyHit(vk::Tab)) {
    SettingsPanelOpen = 1 - SettingsPanelOpen;
    WriteSettingsAndReport();
  }
  // C++ has no collector: the figure is the number of free chunks the heap
  // keeps for reuse, read on the frames slow-system mode drops.
  if (FrameToggle == 1) GcCount = plat::HeapFreeChunks();

  const bool shown = FrameToggle == 0 || Settings.SlowSystem == 0;
  if (shown) {
    OfferClipFrame(Settings.SlowSystem != 0);
    if (plat::KeyHit(vk::F11)) TakeScreenshot();
    if (plat::KeyHit(vk::F10)) SaveClip();
    if (plat::KeyDown(vk::Escape) && PauseState == 1) {
      PauseState = 2;
      const uint32_t pausedAt = plat::Millis();
      result = PauseMenu();
      PauseState = 1;
      GameStartTime += plat::Millis() - pausedAt;
    }
  }

  SettingsPanel();
  // After the panel, so a Music or Master slider moved this frame is heard at once.
  UpdateMusic();

  ResetDrawState();
  SetDrawScale(1.5f, 1.5f);
  plat::SetFont(FontSlots[1]);
  if (plat::KeyHit(vk::F12)) DebugOverlayOn = 1 - DebugOverlayOn;
  if (DebugOverlayOn) DrawDebugOverlay();

  if (showPointer == 1 || SettingsPanelOpen == 1)
    plat::DrawImage(IconsSmooth, plat::MouseX() + 12, plat::MouseY() + 12, 63);

  PrevMouseX = MouseX;
  PrevMouseY = MouseY;
  MouseX = static_cast<int>(plat::MouseX());
  MouseY = static_cast<int>(plat::MouseY());
  LeftClick = plat::MouseHit(1);
  RightClick = plat::MouseHit(2);

  // Pacing: the deadline advances a whole frame at a time so the rate holds
  // at 60 whatever the rest of the frame end costs. The renderer gets the
  // frame's drawing first, to work on while we wait; 1 ms sleeps bring the
  // wait close and an absolute sleep ends it on the deadline itself, as
  // whole-millisecond sleeps alone would overshoot by up to two. A 1 ms
  // sleep lasts 1.1 ms or more, so the steps stop over 2 ms short: with
  // less left, one of them ended a frame in three a millisecond late.
  FrameDeadline = NextFrameDeadline(FrameDeadline, plat::Millis());
  plat::FlushDrawing();
  while (plat::Millis() + 3 < FrameDeadline) plat::Sleep(1);
  plat::SleepUntil(FrameDeadline);

  DrawNotices();

  if (Settings.SlowSystem == 0 || FrameToggle == 0) plat::PresentFrame();
  KeepOfferedClipFrame();

  const uint32_t now = plat::Millis();
  Fps = NextFps(FrameTimes, now - LastFrameTime);
  LastFrameTime = now;
  FrameToggle = 1 - FrameToggle;

  if (AltF4Held() || plat::CloseRequested()) ClosingScreen();
  return result;
}
