/*
 * Grabs the back buffer, forces it opaque and draws a saving message. It then names the file after
 * the game, date and time, removes unsafe characters and writes a PNG into Files/.
 * SaveUnderFreeName handles collisions by retrying with the next free name, and the outcome is
 * logged and shown as a notice.
 */
#include "display/screenshot.h"

#include <cstdint>
#include <vector>

#include "util/debug_log.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "util/game_identity.h"
#include "display/notices.h"
#include "platform/platform.h"

std::string SafeFileName(const std::string& text) {
  // Example: "#264 : A.B" becomes "264  AB". The spaces stay and the other characters go.
  static const std::string kUnsafe = "#',`.\\/:|*?\"";
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (kUnsafe.find(c) == std::string::npos) out += c;
  return out;
}

std::string FreeFileName(const std::string& name, const std::string& extension) {
  std::string file = name + extension;
  // A second shot within the same second would otherwise replace the first.
  for (int n = 2; plat::FileExists(file); ++n) file = name + " " + std::to_string(n) + extension;
  return file;
}

plat::FileResult SaveUnderFreeName(const std::string& name, const std::string& extension, const NewFileSave& save,
                                   std::string& file) {
  // Copies pressing the key in one second race for a handful of names; a
  // folder where this many are taken under our nose has gone wrong.
  constexpr int kTries = 20;
  plat::FileResult result;
  for (int n = 0; n < kTries; ++n) {
    file = FreeFileName(name, extension);
    result = save(file);
    // The loop stops at the first result without exists set, whether that is a success or some
    // other failure. After 20 collisions the last result is returned.
    if (!result.exists) break;
  }
  return result;
}

std::string FreeScreenshotName(const std::string& name) { return FreeFileName(name, ".png"); }

void ShowSavingMessage(const std::string& what) {
  ResetDrawState();
  const int w = VirtualWidth, h = VirtualHeight;
  plat::SetFont(FontSlots[5]);
  DrawTextAligned(w / 2, h / 2 - 30, "Saving " + what, 1, 1);
  plat::SetFont(FontSlots[6]);
  DrawTextAligned(w / 2, h / 2 + 30, "Sometimes, this takes a while!", 1, 1);
  plat::PresentFrame();
}

void TakeScreenshot() {
  DebugLog("");
  DebugLog("\tScreenshot");
  // The free-name checks and the save both use relative names, so the current folder has to be
  // Files/ first.
  plat::ChangeDir(FilesFolder());
  DebugLog("\tGrabbing Screenshot");

  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  const bool grabbed = plat::ReadBackBuffer(rgba, width, height);
  // The back buffer's alpha means nothing on screen: the picture is opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;

  // The message is drawn only after the read-back, so it cannot appear in the saved picture.
  ShowSavingMessage("Screenshot");

  const std::string name = SafeFileName(GameName + " " + GameShortName + " (Screenshot_" +
                                        plat::CurrentDate() + "_" + plat::CurrentTime() + ")");
  // The name is worked out even when the grab failed, so the log lines below can still name a
  // file.
  std::string file = FreeScreenshotName(name);
  plat::FileResult result;
  if (grabbed)
    result = SaveUnderFreeName(name, ".png", [&](const std::string& free) {
      return plat::SavePng(free, width, height, rgba.data(), 9, true);
    }, file);
  else result.reason = "the picture could not be read back";
  DebugLog("\tSaving Screenshot : " + file);
  const bool saved = result.ok;
  DebugLog(std::string("\tSaved Screenshot ") + (saved ? "1" : "0"));
  if (!saved) DebugLog("\tScreenshot Not Saved : " + FilesFolder() + file + " : " + result.reason);
  DebugLog("");

  // Returns to the game's folder, as every caller expects afterward.
  plat::ChangeDir(FilesFolder() + GameFolder());
  ShowNotice(saved ? "Saved Screenshot" : "Screenshot Not Saved", 1);
}
