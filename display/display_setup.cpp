/*
 * Builds the list of display modes the settings can offer, opens the display with the chosen mode,
 * back end and colour depth, sets the virtual canvas and then loads the common and game assets.
 * ApplyDisplaySettings runs the whole path: it gathers the platform's modes (plus window sizes
 * when windowed), filters them through AcceptedModes into the 1-based tables, writes the size
 * actually used back to Settings, opens through OpenWithAnyBackEnd and picks the canvas with
 * ChooseCanvas. A marker file brackets the steps from just before the open until the assets have
 * loaded. ReloadDisplayAssets repeats only the asset loading.
 */
#include "display/display_setup.h"

#include <cstdio>
#include <string>

#include "display/common_assets.h"
#include "util/debug_log.h"
#include "display/notices.h"
#include "util/game_identity.h"
#include "platform/platform.h"
#include "settings/settings.h"

// Position 0 stays empty so a mode's position here equals Settings.ResolutionIndex and the 1-based
// *chosen of AcceptedModes.
std::vector<int> DisplayModeWidths;
std::vector<int> DisplayModeHeights;
int DisplayModeCount = 0;
// Start values, restored by MakeDisplayTables; ApplyDisplaySettings keeps the current size when
// the requested one is not among the accepted modes.
int DisplayWidth = 800, DisplayHeight = 600;
int VirtualWidth = 1280, VirtualHeight = 960;
int DisplayOpen = 0;

namespace {
// The tables hold one more entry than this because position 0 is left empty.
constexpr int kMaxModes = 2499;
// In the game's folder by its full path: whatever the current folder, the
// marker is never made outside the program's tree.
std::string CrashMarker() { return FilesFolder() + GameFolder() + "crash.dat"; }
const char* const kRule = "-=-=-=-=-=-=-=-=-=-=-=-=-=-";
// Any number other than 0-2 gives nullptr, which every caller checks before use.
const char* DriverName(int backend) {
  switch (backend) {
    case 0: return "OpenGL Driver";
    case 1: return "DirectX 9 Driver";
    case 2: return "DirectX 7 Driver";
    default: return nullptr;
  }
}

// Opens the display with the selected back end, else with the first other
// one that opens, which then becomes the setting. False when none opens.
bool OpenWithAnyBackEnd(int depth) {
  // The driver ApplyDisplaySettings selected is tried first; only when it fails are the other two
  // tried, in the order 0, 1, 2.
  if (plat::OpenDisplay(DisplayWidth, DisplayHeight, depth, 60)) return true;
  const std::string firstError = plat::DisplayError();
  for (int backend = 0; backend <= 2; ++backend) {
    if (backend == Settings.GfxEngine) continue;
    plat::SelectGraphicsDriver(backend);
    if (plat::OpenDisplay(DisplayWidth, DisplayHeight, depth, 60)) {
      const char* failed = DriverName(Settings.GfxEngine);
      // Logged before Settings.GfxEngine changes, so the line names the back end that failed.
      DebugLog(std::string("\t") + (failed ? failed : "Driver") + " failed, using " + DriverName(backend));
      Settings.GfxEngine = backend;
      return true;
    }
  }
  return false;
}
}  // namespace

void MakeDisplayTables() {
  DisplayModeWidths.assign(kMaxModes + 1, 0);
  DisplayModeHeights.assign(kMaxModes + 1, 0);
  DisplayModeCount = 0;
  DisplayWidth = 800;
  DisplayHeight = 600;
  VirtualWidth = 1280;
  VirtualHeight = 960;
  DisplayOpen = 0;
}

std::vector<ModeSize> AcceptedModes(const std::vector<ModeSize>& platformModes, int wantW, int wantH,
                                    int* chosen) {
  std::vector<ModeSize> list;
  if (chosen) *chosen = 0;
  for (const ModeSize& m : platformModes) {
    const int w = m.width, h = m.height;
    // Integer division lets near matches pass: 1366 x 768 counts as 16:9 because 1366 * 9 / 16
    // truncates to 768, while 1280 x 1024 fails all three tests.
    if (h != w * 10 / 16 && h != w * 9 / 16 && h != w * 3 / 4) continue;
    bool seen = false;
    for (const ModeSize& l : list) seen = seen || (l.width == w && l.height == h);
    // The table has room for so many; a platform listing more is cut short.
    if (seen || static_cast<int>(list.size()) >= kMaxModes) continue;
    list.push_back(m);
    // Counted after push_back, so the first kept mode gives 1.
    if (w == wantW && h == wantH && chosen) *chosen = static_cast<int>(list.size());
  }
  return list;
}

std::vector<ModeSize> WithWindowSizes(std::vector<ModeSize> platformModes, int desktopW, int desktopH,
                                      int currentW, int currentH) {
  // Largest first, as platforms list their modes.
  static const ModeSize kUsual[] = {{1920, 1200}, {1920, 1080}, {1680, 1050}, {1600, 1200}, {1600, 900},
                                    {1440, 900},  {1366, 768},  {1280, 960},  {1280, 800},  {1280, 720},
                                    {1152, 864},  {1024, 768}};
  for (const ModeSize& m : kUsual) {
    if (m.width <= desktopW && m.height <= desktopH) platformModes.push_back(m);
  }
  platformModes.push_back({800, 600});
  // The current size comes last so it is offered even when no other source lists it, though it
  // must still pass the aspect test in AcceptedModes.
  platformModes.push_back({currentW, currentH});
  return platformModes;
}

int ChooseCanvas(int displayW, int displayH, int* canvasW, int* canvasH) {
  // 1920 x 1080 gives 1920 * 9 / 16 = 1080 and a 1600 x 900 canvas; 1680 x 1050 matches 16:10 and
  // gets 1440 x 900; 1024 x 768 falls through to 1280 x 960 and returns 0.
  if (displayH == displayW * 9 / 16) {
    *canvasW = 1600;
    *canvasH = 900;
    return 1;
  }
  if (displayH == displayW * 10 / 16) {
    *canvasW = 1440;
    *canvasH = 900;
    return 1;
  }
  *canvasW = 1280;
  *canvasH = 960;
  return 0;
}

void ReloadDisplayAssets() {
  DebugLog("");
  DebugLog(kRule);
  DebugLog("Reloading Assets");
  // The display, the mode tables and the marker file are left as they are; only the assets are
  // dropped and loaded again.
  plat::DropLoadedAssets();
  LoadCommonAssets();
  if (GameAssetLoader) GameAssetLoader();
  DebugLog(kRule);
}

void ApplyDisplaySettings() {
  // 1-2: the mode list, and the size actually used written back to Settings.
  std::vector<ModeSize> platformModes;
  const int n = plat::CountDisplayModes();
  for (int i = 0; i < n; ++i) {
    const plat::DisplayMode m = plat::GetDisplayMode(i);
    platformModes.push_back({m.width, m.height});
  }
  // Only a window gets the extra sizes; fullscreen offers just the platform's list.
  if (Settings.Fullscreen == 0) {
    int desktopW = 0, desktopH = 0;
    plat::DesktopSize(&desktopW, &desktopH);
    platformModes = WithWindowSizes(platformModes, desktopW, desktopH, DisplayWidth, DisplayHeight);
  }
  int chosen = 0;
  const std::vector<ModeSize> modes = AcceptedModes(platformModes, Settings.Width, Settings.Height, &chosen);
  // The first call finds the tables unmade and builds them, which also resets DisplayWidth x
  // DisplayHeight to 800 x 600 before the choice below.
  if (DisplayModeWidths.size() < kMaxModes + 1) MakeDisplayTables();
  DisplayModeCount = static_cast<int>(modes.size());
  for (int i = 0; i < DisplayModeCount; ++i) {
    DisplayModeWidths[i + 1] = modes[i].width;
    DisplayModeHeights[i + 1] = modes[i].height;
  }
  // With no match the previous DisplayWidth x DisplayHeight stands and is written over the
  // requested size in Settings.
  if (chosen > 0) {
    Settings.ResolutionIndex = chosen;
    DisplayWidth = modes[chosen - 1].width;
    DisplayHeight = modes[chosen - 1].height;
  }
  Settings.Width = DisplayWidth;
  Settings.Height = DisplayHeight;

  DebugLog("");
  DebugLog(kRule);
  DebugLog("Applying Graphical Settings");
  // The old display is closed before the driver is switched and a new one opened.
  if (DisplayOpen) {
    plat::CloseDisplay();
    DebugLog("\tChanged Graphics Mode ingame.");
  }

  // A set-up that died with OpenGL is retried with the second back end.
  if (plat::FileExists(CrashMarker()) && Settings.GfxEngine == 0) Settings.GfxEngine = 1;
  if (const char* name = DriverName(Settings.GfxEngine)) DebugLog(std::string("\tUsing ") + name);
  plat::SelectGraphicsDriver(Settings.GfxEngine);

  int depth = 0;
  // Fullscreen takes the deepest of 32, 24 and 16 bits listed for this size; a window passes depth
  // 0, and so does fullscreen after the notice when none is listed.
  if (Settings.Fullscreen == 1) {
    for (int d : {32, 24, 16}) {
      if (plat::DisplayModeExists(DisplayWidth, DisplayHeight, d)) {
        depth = d;
        break;
      }
    }
    if (depth == 0) ShowNotice("Can't set to fullscreen in this resolution.");
  }
  DebugLog("\tResolution : " + std::to_string(DisplayWidth) + "x" + std::to_string(DisplayHeight) +
           "," + std::to_string(depth));

  // Made just before the open and deleted only after every asset has loaded, so a crash anywhere
  // between leaves it for the next start.
  plat::CreateEmptyFile(CrashMarker());
  if (!OpenWithAnyBackEnd(depth)) {
    // Nothing can be shown: running on would play blind, and the marker
    // must stay so the next start takes its fallback.
    const std::string why = plat::DisplayError();
    DebugLog("\tNo display could be opened: " + why);
    CloseDebugLog();
    std::fprintf(stderr, "%s: cannot open a display (%s)\n", GameName.c_str(), why.c_str());
    plat::EndProcess(1);
  }
  if (plat::UsedRendererFallback())
    DebugLog(std::string("\tRenderer unavailable, using ") + plat::RendererName() + " instead");

  // The flag is 1 for both widescreen canvases; the log lines tell them apart by width.
  Settings.Widescreen = ChooseCanvas(DisplayWidth, DisplayHeight, &VirtualWidth, &VirtualHeight);
  if (VirtualWidth == 1600) DebugLog("\tWidescreen mode!");
  if (VirtualWidth == 1440) DebugLog("\tWidescreen mode B (10:16)!");
  plat::SetVirtualResolution(VirtualWidth, VirtualHeight);

  // Loaded only once the display is open and the canvas is set.
  LoadCommonAssets();
  if (GameAssetLoader) GameAssetLoader();

  DebugLog(kRule);
  plat::DeleteFile(CrashMarker());
}
