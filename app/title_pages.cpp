/*
 * Draws the title screen: a translucent panel on the right with its tabs and the open page, the
 * settings hints at top left, and the prompt, Play label and logo centred in the space left of the
 * panel. Positions come from Front's PanelX, PanelWidth and PanelSlide, which FrontEndFrame
 * updates before calling these. A tab press sets Front.FrontPage and Front.TabLatch, and
 * FrontEndFrame clears the latch only once every tab key and the left button are up. Each page
 * also sets the backdrop's target tint.
 */
#include "app/title_pages.h"

#include "app/game_words.h"

#include "app/about_page.h"
#include "app/front_end.h"
#include "audio/sfx.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "util/hosted_game.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "screens/score_display.h"
#include "screens/world_page.h"
#include "scores/scores.h"
#include "settings/controls.h"
#include "settings/settings.h"

namespace {
constexpr int kHiscorePage = 0;
constexpr int kWorldPage = 1;
constexpr int kAboutPage = 2;
constexpr float kHiscoreTint[3] = {1, 0, 0.2f};
constexpr float kAboutTint[3] = {0, 0.2f, 1};
constexpr float kWorldTint[3] = {0, 0.7f, 0.4f};

// A tab: its label, where it stands as a fraction of the panel's width, the
// fraction its press rectangle starts at, its keys and its page. The middle
// tab, the world table, shows only in a game that has it switched on.
struct Tab {
  const char* label;
  float labelAt;
  float pressAt;
  int key, functionKey;
  int page;
};
constexpr Tab kTabs[3] = {
    {"1.Hiscore", 0.2f, 0.0f, vk::Digit1, vk::F1, kHiscorePage},
    {"2.World", 0.5f, 0.35f, vk::Digit2, vk::F2, kWorldPage},
    {"3.About", 0.8f, 0.66f, vk::Digit3, vk::F3, kAboutPage},
};

// Hiscore and About always show; World only when the game switches the world table on.
bool TabShown(const Tab& tab) { return tab.page != kWorldPage || GameWorldTable; }

// A fraction of the panel's width, truncated toward zero.
int PanelPart(float fraction) { return static_cast<int>(fraction * static_cast<float>(Front.PanelWidth)); }

void SetTint(const float tint[3]) {
  for (int i = 0; i < 3; ++i) BackdropTarget[i] = tint[i];
}

void DrawTabs() {
  SelectFont(1, 2);
  for (const Tab& tab : kTabs) {
    if (!TabShown(tab)) continue;
    const int shade = Front.FrontPage == tab.page ? 255 : 0;
    SetDrawColour(shade, shade, shade);
    DrawTextAligned(Front.PanelX + PanelPart(tab.labelAt), 23, tab.label, 1, 1);
  }
  for (const Tab& tab : kTabs) {
    if (!TabShown(tab)) continue;
    // A tab reacts to its digit, its function key, or a left press in a 50-pixel-tall strip 0.3 of
    // the panel wide: at PanelWidth 335, World's strip starts 117 in and is 100 wide.
    const bool chosen = plat::KeyDown(tab.key) || plat::KeyDown(tab.functionKey) ||
                        (plat::MouseDown(1) && MouseInRect(Front.PanelX + PanelPart(tab.pressAt), 5, PanelPart(0.3f), 50));
    // With the latch set, the first chosen tab in table order wins, and nothing switches again
    // until the inputs are released.
    if (!chosen || Front.TabLatch) continue;
    Front.FrontPage = tab.page;
    PlaySfx(98, 2, 1, 0);
    Front.TabLatch = 1;
  }
}

void DrawPageTitle(const char* title) {
  // Opaque whatever the table before it left: an empty table ends on its
  // translucent backing.
  SetDrawColour(255, 255, 255, 1);
  SelectFont(1, 7);
  DrawTextAligned(Front.PanelX + Front.PanelWidth / 2, 50, title, 1, 0);
}
}  // namespace

void CleanAccountTexts() {
  // Each frame, any of these characters in the user name or password is replaced in place with an
  // underscore.
  static const std::string kUnsafe = "*\"'-+&?{}[]~#\\/:;";
  for (std::string* text : {&OnlineUser, &OnlinePassword})
    for (char& c : *text)
      if (kUnsafe.find(c) != std::string::npos) c = '_';
}

void DrawTitlePanel() {
  const int panelX = Front.PanelX, panelWidth = Front.PanelWidth;
  SetDrawColour(0, 0, 0, 0.5f);
  plat::DrawRect(static_cast<float>(panelX), 5, static_cast<float>(panelWidth), static_cast<float>(VirtualHeight - 10));
  SetDrawColour(255, 255, 255, 0.3f);
  plat::DrawRect(static_cast<float>(panelX), 5, static_cast<float>(panelWidth), 35);
  SetDrawColour(255, 255, 255, 1);
  DrawTabs();

  SetDrawColour(255, 255, 255);
  // The table is drawn whichever page is open; the last argument says whether the hiscore page is
  // the one showing.
  DrawScoreTable(LocalScores, panelX, panelWidth, CurrentGameMode, CurrentLevel, CurrentGameFlags,
                 Front.FrontPage == kHiscorePage);
  SetDrawColour(255, 255, 255);
  if (Front.FrontPage == kHiscorePage) {
    SetTint(kHiscoreTint);
    DrawPageTitle("Hiscores");
  }
  if (Front.FrontPage == kWorldPage && GameWorldTable) {
    SetTint(kWorldTint);
    DrawPageTitle("World");
    DrawWorldPage(panelX, panelWidth);
  }
  if (Front.FrontPage == kAboutPage) {
    DrawPageTitle("About");
    SelectFont(1, 2);
    SetTint(kAboutTint);
    for (int i = 1; i <= AboutLineCount && i < static_cast<int>(AboutLines.size()); ++i)
      DrawTextAligned(panelX + panelWidth / 2, 115 + 20 * (i - 1), AboutLines[i], 1, 0);
  }
}

void DrawSettingsHints() {
  ResetDrawState();
  const bool narrow = DisplayWidth < 900;
  SelectFont(2, narrow ? 4 : 3);
  // Only the smallest window blinks its hint: there the panel hides most.
  if (Settings.Width == 800 && plat::Millis() % 800 < 400) SetDrawColour(255, 255, 0);
  DrawTextAligned(4, 4, "Hit [Tab] for settings", 0, 0);
  SetDrawColour(180, 255, 180);
  SelectFont(2, narrow ? 3 : 2);
  DrawTextAligned(4, 35, "Redefine Controls", 0, 0);
  DrawTextAligned(4, 55, "Audio Options", 0, 0);
  DrawTextAligned(4, 75, "and Hi-Def gaming!", 0, 0);
}

// 800 when the slide starts and 0 once PanelSlide reaches 32; the prompt and logo add it and rise
// into place, while the Play label subtracts it and drops in.
int SlideOffset() { return 800 - 25 * Front.PanelSlide; }

// The middle of the space left of the panel: with VirtualWidth 1280 and PanelWidth 335 it is 472.
int TitleMiddleX() { return (VirtualWidth - Front.PanelWidth) / 2; }

std::string StartPromptText() {
  return "Press Start (" + KeyName(KeyBindings[action::Fire1]) + ") To Begin";
}

void DrawStartPrompt() {
  plat::SetFont(FontSlots[7]);
  // A game without what it needs to run says so where the prompt would be.
  const std::string& cannot = GameCannotStart();
  if (cannot.empty()) SetDrawColour(255, 255, 255, 1);
  else SetDrawColour(255, 120, 100, 1);
  DrawTextAligned(TitleMiddleX(), VirtualHeight / 2 + SlideOffset(), cannot.empty() ? StartPromptText() : cannot, 1, 1);
}

// FrontEndFrame tests clicks against this same rectangle, so the drawn label and its hit area move
// together.
LabelRect PlayLabelRect() { return {TitleMiddleX() - 100, VirtualHeight / 2 + 200 - SlideOffset(), 200, 40}; }

void DrawPlayLabel() {
  SelectFont(2, 6);
  SetDrawColour(255, 255, 255, CurrentGameMode == 0 ? 1.0f : 0.5f);
  const LabelRect r = PlayLabelRect();
  DrawTextAligned(r.x, r.y, "Play", 0, 0);
}

void DrawTitleLogo(int image) {
  SetDrawColour(255, 255, 255, 1);
  const int h = plat::ImageHeight(image);
  // Moved up by half the image's height from the screen's middle, plus the slide offset.
  plat::DrawImage(image, static_cast<float>(TitleMiddleX()),
                  static_cast<float>(VirtualHeight / 2 - h / 2 + SlideOffset()));
}
