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
  for (int n = 2; plat::FileExists(file) || plat::FileExists(file + ".tmp"); ++n)
    file = name + " " + std::to_string(n) + extension;
  return file;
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
  plat::ChangeDir(FilesFolder());
  DebugLog("\tGrabbing Screenshot");

  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  const bool grabbed = plat::ReadBackBuffer(rgba, width, height);
  // The back buffer's alpha means nothing on screen: the picture is opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;

  ShowSavingMessage("Screenshot");

  const std::string name = SafeFileName(GameName + " " + GameShortName + " (Screenshot_" +
                                        plat::CurrentDate() + "_" + plat::CurrentTime() + ")");
  const std::string file = FreeScreenshotName(name);
  DebugLog("\tSaving Screenshot : " + file);
  plat::FileResult result;
  if (grabbed) result = plat::SavePng(file, width, height, rgba.data(), 9);
  else result.reason = "the picture could not be read back";
  const bool saved = result.ok;
  DebugLog(std::string("\tSaved Screenshot ") + (saved ? "1" : "0"));
  if (!saved) DebugLog("\tScreenshot Not Saved : " + FilesFolder() + file + " : " + result.reason);
  DebugLog("");

  plat::ChangeDir(FilesFolder() + GameFolder());
  ShowNotice(saved ? "Saved Screenshot" : "Screenshot Not Saved", 1);
}
