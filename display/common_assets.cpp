#include "display/common_assets.h"

#include <cstdio>
#include <string>

#include "audio/sfx.h"
#include "util/debug_log.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "util/game_identity.h"
#include "display/frame.h"
#include "platform/platform.h"
#include "scores/replay_sweep.h"
#include "scores/score_table.h"
#include "settings/settings.h"

int IconsSmooth = 0;
int IconsCrisp = 0;
int LogoImage = 0;
int SiteLogoImage = 0;
int JingleSound = 0;
int BadgeImages = 0;
float FontScale = 1.0f;
int DigitsFont = 0;
int ScoreTableLoads = 0;

FontChoice FontChoiceFor(int displayWidth) {
  FontChoice c{1.0f, 1.0f, displayWidth > 800 ? "November" : "SVBasicManual"};
  if (displayWidth < 600) {
    c.scale = 1.5f;
    c.smallScale = 2.0f;
  } else if (displayWidth < 900) {
    c.scale = 1.2f;
    c.smallScale = 1.4f;
  }
  return c;
}

namespace {
struct SlotFont {
  int face;      // 0 primary, 1 "Blue Highway", 2 "Acknowledge TT BRK"
  int size;
  int scaling;   // 0 none, 1 FontScale, 2 the second factor
};
constexpr SlotFont kSlots[14] = {
    {0, 0, 0},  {0, 24, 1}, {0, 16, 2}, {0, 16, 2}, {0, 20, 1},  {1, 96, 1}, {1, 72, 1},
    {1, 32, 1}, {0, 32, 1}, {0, 14, 1}, {2, 112, 0}, {2, 96, 0}, {2, 32, 0}, {2, 20, 0},
};
constexpr int kSizedPixels[9] = {8, 12, 18, 24, 32, 40, 52, 64, 96};

void LoadFonts() {
  const FontChoice choice = FontChoiceFor(DisplayWidth);
  FontScale = choice.scale;
  const std::string faces[3] = {std::string(choice.primary) + ".ttf", "Blue Highway.ttf",
                                "Acknowledge TT BRK.ttf"};
  for (int slot = 1; slot <= 13; ++slot) {
    const SlotFont& f = kSlots[slot];
    const float factor = f.scaling == 1 ? choice.scale : f.scaling == 2 ? choice.smallScale : 1.0f;
    FontSlots[slot] = plat::LoadFont(faces[f.face], static_cast<int>(f.size * factor));
  }
  for (int set = 1; set <= 3; ++set)
    for (int size = 0; size <= 8; ++size)
      SizedFonts[(set - 1) * 10 + size] =
          plat::LoadFont(faces[set - 1], static_cast<int>(kSizedPixels[size] * choice.scale));
  DigitsFont = plat::LoadFont("B612-Regular.otf", static_cast<int>(kSlots[3].size * choice.smallScale));
  if (DigitsFont == 0) DebugLog("\tB612-Regular.otf is missing or damaged: the dates use the primary face");
  // The built-in font stands in for a face that did not load: one line per
  // file, however many sizes it failed at.
  for (int face = 0; face < 3; ++face) {
    bool failed = false;
    for (int slot = 1; slot <= 13; ++slot) failed = failed || (kSlots[slot].face == face && FontSlots[slot] == 0);
    for (int size = 0; size <= 8; ++size) failed = failed || SizedFonts[face * 10 + size] == 0;
    if (failed) DebugLog("	" + faces[face] + " is missing or damaged: the built-in font stands in");
  }
}
}  // namespace

void LoadCommonAssets() {
  const bool firstLoad = DisplayOpen == 0;
  plat::SetAutoMidHandle(true);
  DebugLog("");
  DebugLog("Loading : Common Objects");
  DebugLog("");
  DebugLog("Switching to Default Folder");
  DebugLog("");
  // By absolute paths, so a missing folder cannot walk us out of the tree.
  plat::ChangeDir(FilesFolder() + "Common/");

  DebugLog("\tDefault Fonts");
  LoadFonts();
  DebugLog("\tDefault Icons");
  IconsSmooth = plat::LoadAnimImage("icons.png", 16, 16, 0, 64, true, true);
  IconsCrisp = plat::LoadAnimImage("icons.png", 16, 16, 0, 64, true, false);
  DebugLog("\tLogos");
  LogoImage = plat::LoadImage("logo.png", true, true);
  SiteLogoImage = plat::LoadImage("Kelpnest.png", true, true);
  // These are only drawn: no copy of their pixels is kept for reading.
  for (int image : {IconsSmooth, IconsCrisp, LogoImage, SiteLogoImage}) plat::KeepNoImagePixels(image);
  DebugLog("\tBadgeGet");
  // Each load replaces its sounds: the old ones go once nothing plays them.
  plat::FreeSound(JingleSound);
  JingleSound = plat::LoadSound("open.ogg");
  if (JingleSound == 0) DebugLog("\topen.ogg is missing or damaged: no jingle");

  if (firstLoad) {
    BeginFrame(1);
    DrawBackdrop();
    const int channel = plat::AllocChannel();
    if (channel != 0 && JingleSound != 0) {
      plat::CueSound(JingleSound, channel);
      ChannelSlots[256] = channel;
      plat::SetChannelVolume(channel, static_cast<int64_t>(Settings.SoundVolume) * Settings.MasterVolume / 100.0f / 100.0f);
      plat::ResumeChannel(channel);
    }
    plat::PresentFrame();
    DisplayOpen = 1;
  }

  DebugLog("");
  DebugLog("Switching to Game Folder");
  plat::ChangeDir(FilesFolder() + GameFolder());
  BadgeImages = plat::LoadAnimImage("badges.png", 64, 64, 0, 16, true, true);
  plat::KeepNoImagePixels(BadgeImages);

  DebugLog("");
  DebugLog("Loading Sound effects");
  for (int n = 1; n <= 200; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.wav", n);
    if (plat::FileExists(name)) {
      DebugLog("\tSFX(" + std::to_string(n) + ")");
      plat::FreeSound(SfxSounds[n]);
      SfxSounds[n] = plat::LoadSound(name);
      if (SfxSounds[n] == 0) DebugLog(std::string("\t") + name + " is damaged: the effect stays silent");
    }
  }
  DebugLog("Sounds loaded");
  DebugLog("");
  // Records added since start-up live only in memory until the closing
  // screen saves them, so a later set-up must not read the file over them.
  if (firstLoad) {
    const plat::FileResult scores = LoadScores();
    ++ScoreTableLoads;
    // Only a table that holds what the file holds tells which replays lost their record.
    SweepReplayFolder(scores.ok || scores.missing);
  }
}
