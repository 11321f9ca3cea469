// The settings panel's control widgets on a headless display: rebinding by
// hovering, the look of each kind of code, the control block's layout and
// tints, and the joystick list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "platform/input/key_codes.h"
#include "display/common_assets.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/testing/testing.h"
#include "screens/binding_widget.h"
#include "settings/controls.h"
#include "settings/joysticks.h"
#include "screens/settings_panel.h"
#include "tests/harness.h"

namespace {


// Each case pins what BindingLabel gives one code: the icon-sheet cell, the text and the text's
// offset. In the table, codes up to 254 use cell 3, codes in the 300s up to 311 and 453 use cell
// 9, 320 to 329 use cell 8, and 330 up to 499 use cell 10. Cells 3 and 10 draw their text at 24,
// 24, cells 8 and 9 at 0, 0.
TEST(BindingLabel, ByCode) {
  struct Case {
    int code;
    int cell;
    const char* label;
    int dx, dy;
  };
  const Case cases[] = {
      {0, 3, "?!", 24, 24},     {9, 3, "Tab", 24, 24},    {90, 3, "Z", 24, 24},     {16, 3, "-14", 24, 24},
      {254, 3, "Z-", 24, 24},   {300, 9, "Y-", 0, 0},     {311, 9, "R+", 0, 0},     {453, 9, "X+", 0, 0},
      {320, 8, "Up", 0, 0},     {323, 8, "Left", 0, 0},   {329, 8, "-1", 0, 0},     {330, 10, "0", 24, 24},
      {349, 10, "19", 24, 24},  {499, 10, "19", 24, 24},
  };
  for (const Case& c : cases) {
    // The code is streamed into every failure message, so a wrong row of the table can be found at
    // once.
    const BindingLook look = BindingLabel(c.code);
    EXPECT_EQ(look.cell, c.cell) << c.code;
    EXPECT_EQ(look.label, c.label) << c.code;
    EXPECT_EQ(look.labelDx, c.dx) << c.code;
    EXPECT_EQ(look.labelDy, c.dy) << c.code;
  }
  // Nothing is drawn for codes that name no input a widget can show.
  for (int code : {1, 7, 8, 255, 299, 312, 319, 500, 1000, -5}) EXPECT_EQ(BindingLabel(code).cell, -1) << code;
}

// Each test gets a headless display with one joystick named "Pad" attached and detected, so
// joystick inputs and the joystick list have something to act on. The panel is placed at 20, the
// position the hover cases below treat as open.
class Widgets : public harness::HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    // A fatal failure in the display's set-up leaves nothing to attach a joystick to, so the rest
    // is skipped.
    if (HasFatalFailure()) return;
    port = plat::TestAttachJoystick("Pad", 6, 20, 1);
    // The cases pass this port to the joystick setters, so it has to be the first one attached.
    ASSERT_EQ(port, 0);
    DetectJoysticks();
    SettingsPanelY = 20;
  }

  // The widgets read the pointer from these variables, so moving it is just setting them.
  void Point(int x, int y) {
    MouseX = x;
    MouseY = y;
  }
  // An icon sheet of opaque white cells, so a drawn icon shows its tint.
  void WhiteIcons() {
    plat::SetAutoMidHandle(true);
    // Eleven 16-by-16 cells side by side, four bytes a pixel, every byte 255, so each cell is
    // opaque white.
    std::vector<uint8_t> rgba(16 * 11 * 16 * 4, 255);
    // Both sheets get the same image, so whichever one the widget draws from gives the same white
    // cells.
    IconsCrisp = IconsSmooth = plat::CreateImage(16 * 11, 16, rgba.data(), false, 16, 16);
    ASSERT_NE(IconsCrisp, 0);
  }
  // Stays -1 until SetUp attaches the joystick.
  int port = -1;
};

// Player 1's action 10 (Z by default), drawn at (250, 30).
TEST_F(Widgets, HoveringTheOpenPanelBindsTheFirstInputPressed) {
  // The cases show that pointer offsets 1 to 47 count as hovering, while an x offset of 48 or a y
  // offset of 0 does not. A panel at -12 binds nothing. An axis pushed to 0.9 binds as 300 plus
  // its number (axis 1 gives 301), and a button as 330 plus its number (button 3 gives 333).
  constexpr int kIndex = 10, kX = 250, kY = 30;
  struct Case {
    const char* what;
    int px, py;        // pointer, relative to the widget
    int panelY;
    char kind;         // 'k' key, 'm' mouse button, 'a' axis, 'b' button, '-' nothing
    int which;
    int want;
  };
  const Case cases[] = {
      {"an axis", 24, 24, 20, 'a', 1, 301},
      {"a button", 24, 24, 20, 'b', 3, 333},
      {"a key", 1, 47, 20, 'k', vk::Escape, vk::Escape},
      {"Backspace unbinds", 47, 1, 0, 'k', vk::Backspace, 0},
      {"mouse buttons are ignored", 24, 24, 20, 'm', 1, vk::Z},
      {"nothing pressed", 24, 24, 20, '-', 0, vk::Z},
      {"the panel still sliding", 24, 24, -12, 'k', vk::Escape, vk::Z},
      {"the pointer on the edge", 48, 24, 20, 'k', vk::Escape, vk::Z},
      {"the pointer above", 24, 0, 20, 'b', 3, vk::Z},
  };
  // Bindings are reset to the defaults on every pass, so each case starts with Z at index 10
  // whatever an earlier case bound.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeKeyBindings();
    Point(kX + c.px, kY + c.py);
    SettingsPanelY = c.panelY;
    // Kind '-' matches no label, so nothing is pressed.
    switch (c.kind) {
      case 'k': plat::TestSetKey(c.which, true); break;
      case 'm': plat::TestSetMouseButton(c.which, true); break;
      case 'a': plat::TestSetJoystickAxis(port, c.which, 0.9f); break;
      case 'b': plat::TestSetJoystickButton(port, c.which, true); break;
    }
    BindingWidget(kIndex, kX, kY);
    // Every entry from 0 to 100 is checked, so a widget that wrote to a neighbouring entry also
    // fails.
    for (int i = 0; i <= 100; ++i)
      EXPECT_EQ(KeyBindings[static_cast<size_t>(i)], i == kIndex ? c.want : DefaultKeyBinding(i)) << i;
    // The input is released again so it is not still held when the next case's widget looks for a
    // press.
    switch (c.kind) {
      case 'k': plat::TestSetKey(c.which, false); break;
      case 'm': plat::TestSetMouseButton(c.which, false); break;
      case 'a': plat::TestSetJoystickAxis(port, c.which, 0); break;
      case 'b': plat::TestSetJoystickButton(port, c.which, false); break;
    }
    plat::PresentFrame();
  }
}

// The pointer sits at the widget's centre with A also down; the expected Z shows that F11 being
// held keeps the widget from binding A.
TEST_F(Widgets, F11HeldWhileHoveringBindsNothing) {
  Point(274, 54);
  plat::TestSetKey(vk::F11, true);
  plat::TestSetKey(vk::A, true);
  BindingWidget(10, 250, 30);
  EXPECT_EQ(KeyBindings[10], vk::Z);
}

// Backspace stores 0, the code the label table shows as "?!", and ControlValue(10, 1) then reads 0
// as well.
TEST_F(Widgets, BackspaceUnbindsAndTheWidgetThenShowsTheUnboundMark) {
  Point(274, 54);
  plat::TestSetKey(vk::Backspace, true);
  BindingWidget(10, 250, 30);
  ASSERT_EQ(KeyBindings[10], 0);
  EXPECT_EQ(BindingLabel(KeyBindings[10]).label, "?!");
  EXPECT_EQ(ControlValue(10, 1), 0);
}

// The glow reaches a little past the 48-pixel icon: lit while hovered or
// while the bound input is held, dark otherwise.
TEST_F(Widgets, TheWidgetGlowsWhileHoveredOrWhileItsInputIsHeld) {
  WhiteIcons();
  struct Case {
    const char* what;
    bool hovered, zHeld;
    bool glows;
    uint32_t icon;   // the tint, doubled where the additive glow covers it
  };
  const Case cases[] = {
      {"idle", false, false, false, 0x50FF50},
      {"its key held", false, true, true, 0xA0FFA0},
      {"hovered", true, false, true, 0xA0FFA0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // (124, 124) is the centre of the 48-pixel widget drawn at (100, 100); (400, 400) is clear of
    // it.
    Point(c.hovered ? 124 : 400, c.hovered ? 124 : 400);
    plat::TestSetKey(vk::Z, c.zHeld);
    // The screen is cleared on every pass so a glow left by the previous case can't show at the
    // sampled pixels.
    plat::ClearScreen();
    BeginFrame(1);
    // On the white sheet an unglowing icon pixel takes this tint exactly, 0x50FF50. Under the
    // additive glow, red and blue double to 0xA0 and green stays clamped at 255.
    SetDrawColour(80, 255, 80, 1);
    BindingWidget(10, 100, 100);
    plat::PresentFrame();
    // (102, 102) is inside the icon; (98, 124) is two pixels left of its edge, so only the glow
    // reaches it.
    EXPECT_EQ(plat::TestReadPixel(102, 102), c.icon);
    EXPECT_EQ(plat::TestReadPixel(98, 124) != 0, c.glows);
    EXPECT_EQ(plat::TestReadPixel(96, 124), 0u);            // beyond the glow
    EXPECT_EQ(KeyBindings[10], vk::Z);                        // Z again: no change
  }
}

// Each spot is an action's widget, given as an offset from the block's corner, with the tint the
// block gives it: green for most, yellow for 13, blue for 12 and red for 11.
TEST_F(Widgets, ControlBlockPlacesAndTintsEachActionsWidget) {
  WhiteIcons();
  constexpr int kBx = 100, kBy = 150, kPlayer = 2;
  struct Spot {
    int action, dx, dy;
    uint32_t colour;
  };
  const Spot spots[] = {
      {0, 50, 0, 0x50FF50},    {3, 0, 50, 0x50FF50},    {5, 100, 50, 0x50FF50},  {8, 50, 50, 0x50FF50},
      {13, 190, 0, 0xFFFF50},  {12, 155, 30, 0x5050FF}, {11, 225, 30, 0xFF5050}, {10, 190, 60, 0x50FF50},
  };
  // The pointer at (600, 400) hovers no spot, so this first pass only draws.
  Point(600, 400);
  plat::ClearScreen();
  BeginFrame(1);
  SetDrawColour(255, 255, 255, 1);
  ControlBlock(kPlayer, kBx, kBy);
  plat::PresentFrame();
  // Sampling 2 pixels in from each spot's corner reads the icon, which on the white sheet shows
  // the tint itself.
  for (const Spot& s : spots)
    EXPECT_EQ(plat::TestReadPixel(kBx + s.dx + 2, kBy + s.dy + 2), s.colour) << "action " << s.action;

  // Hovering each spot binds that action of that player and no other entry.
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.action);
    MakeKeyBindings();
    // The spot's centre, 24 pixels in from its corner.
    Point(kBx + s.dx + 24, kBy + s.dy + 24);
    plat::TestSetKey(vk::Escape, true);
    ControlBlock(kPlayer, kBx, kBy);
    plat::TestSetKey(vk::Escape, false);
    plat::PresentFrame();
    for (int i = 0; i <= 100; ++i) {
      // The entry is (player - 1) * 20 + action, so player 2's action 10 is entry 30.
      const int want = i == (kPlayer - 1) * 20 + s.action ? vk::Escape : DefaultKeyBinding(i);
      EXPECT_EQ(KeyBindings[static_cast<size_t>(i)], want) << i;
    }
  }

  // The tints leave the alpha of a fade in progress alone.
  SetDrawColour(255, 255, 255, 0.5f);
  ControlBlock(kPlayer, kBx, kBy);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.5f);
}

// A second pad, "Beta Pad", goes on port 1, so the list shows two lines, the second 15 pixels
// below the first.
TEST_F(Widgets, AClickOnAJoysticksNameSwitchesItAndIsConsumed) {
  ASSERT_EQ(plat::TestAttachJoystick("Beta Pad", 2, 4, 1), 1);
  DetectJoysticks();
  constexpr int kX = 300, kY = 200;   // joystick 2's line is at y 215
  // The name's text width bounds the clickable area: a click at kX + w - 1 hits it and one at kX +
  // w misses.
  const int w = plat::TextWidth("Beta Pad");
  struct Case {
    const char* what;
    int px, py, click;
    int enabled1, enabled2, clickAfter;
  };
  // The cases run in order on shared state. Both entries start enabled, each hit toggles one and
  // clears LeftClick, and a miss leaves LeftClick at 1. A click at y 229, 14 below the second
  // line's top, misses it.
  const Case cases[] = {
      {"a click on the second name", kX + 1, kY + 20, 1, 1, 0, 0},
      {"a second click", kX + w - 1, kY + 16, 1, 1, 1, 0},
      {"a click on the first name", kX + 5, kY + 5, 1, 0, 1, 0},
      {"hovering without a click", kX + 5, kY + 5, 0, 0, 1, 0},
      {"a click just past the text", kX + w, kY + 20, 1, 0, 1, 1},
      {"a click on the line's lower edge", kX + 5, kY + 15 + 14, 1, 0, 1, 1},
      {"a click back on the first name", kX + 5, kY + 13, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Point(c.px, c.py);
    // LeftClick is set by hand, standing for the click a frame would carry.
    LeftClick = c.click;
    JoystickEntries(kX, kY);
    EXPECT_EQ(Joysticks[1].enabled, c.enabled1);
    EXPECT_EQ(Joysticks[2].enabled, c.enabled2);
    EXPECT_EQ(LeftClick, c.clickAfter);
  }
}

// The last line drawn leaves its colour in the draw state.
TEST_F(Widgets, AJoysticksLineIsGreenYellowWhileButtonZeroIsHeldAndFaintWhenOff) {
  struct Case {
    const char* what;
    bool button0, enabled;
    int r, g, b;
    float alpha;
  };
  const Case cases[] = {
      {"idle", false, true, 80, 255, 80, 1.0f},
      {"button 0 held", true, true, 255, 255, 80, 1.0f},
      {"switched off", false, false, 80, 255, 80, 0.2f},
      {"switched off, button 0 held", true, false, 255, 255, 80, 0.2f},
  };
  // With the pointer at (0, 0), no line is hovered.
  Point(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only "Pad" is attached in this test, so its line is the last one drawn and its entry is the
    // one each case switches.
    plat::TestSetJoystickButton(port, 0, c.button0);
    Joysticks[1].enabled = c.enabled ? 1 : 0;
    JoystickEntries(300, 200);
    int r, g, b;
    plat::GetColor(r, g, b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
    EXPECT_FLOAT_EQ(plat::GetAlpha(), c.alpha);
  }
}

}  // namespace
