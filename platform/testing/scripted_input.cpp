// Scripted input for tests: real SDL events, so the event path the program
// reads is the one tested.
#include "platform/internal.h"
#include "platform/testing/testing.h"

namespace plat {
using namespace detail;

void TestSetKey(int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  // Codes 1 to 3 are sent as mouse buttons 1 to 3.
  if (vk <= 3) {
    TestSetMouseButton(vk, down);
    return;
  }
  const int sc = ScancodeOfVirtualKey(vk);
  // A key with no scancode is dropped without an event.
  if (sc == 0) return;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(sc);
  e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
  // Only a change of state is an event, so scripts may set a key every pump.
  if (ScriptKeysSet()[vk] == down) return;
  ScriptKeysSet()[vk] = down;
  SDL_PushEvent(&e);
}

void TestRepeatKey(int vk) {
  // Only a key the script currently holds can repeat, and codes 1 to 3 (the buttons) never do.
  if (vk <= 3 || vk > 255 || !ScriptKeysSet()[vk]) return;
  const int sc = ScancodeOfVirtualKey(vk);
  if (sc == 0) return;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = 1;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(sc);
  e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
  SDL_PushEvent(&e);
}

void TestSetMouse(float canvasX, float canvasY) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  // Canvas coordinates are mapped to window pixels and rounded to the nearest one.
  e.motion.x = static_cast<Sint32>(CanvasToWindowX(canvasX) + 0.5f);
  e.motion.y = static_cast<Sint32>(CanvasToWindowY(canvasY) + 0.5f);
  SDL_PushEvent(&e);
}

void TestSetPointerInWindow(int windowX, int windowY) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = windowX;
  e.motion.y = windowY;
  SDL_PushEvent(&e);
}

void TestSetMouseButton(int button, bool down) {
  if (button < 1 || button > 3 || ScriptKeysSet()[button] == down) return;
  ScriptKeysSet()[button] = down;
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  // Button 2 is the right button and 3 the middle one.
  e.button.button = button == 1 ? SDL_BUTTON_LEFT : button == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // The button event carries the pointer's current window position.
  e.button.x = static_cast<Sint32>(PointerWindowX());
  e.button.y = static_cast<Sint32>(PointerWindowY());
  SDL_PushEvent(&e);
}

void TestTypeChar(int ch) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Codes from 0x80 up are written as two-byte UTF-8, so 0xE9 becomes 0xC3 0xA9; the zeroed event
  // ends the string.
  if (ch < 0x80) {
    e.text.text[0] = static_cast<char>(ch);
  } else {
    e.text.text[0] = static_cast<char>(0xC0 | (ch >> 6));
    e.text.text[1] = static_cast<char>(0x80 | (ch & 0x3F));
  }
  SDL_PushEvent(&e);
}

void TestRequestClose() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace plat
