// SDL virtual joysticks for tests, so the real reading path runs.
#include <cmath>

#include "platform/internal.h"
#include "platform/testing/testing.h"

namespace plat {
using namespace detail;

int TestAttachJoystick(const std::string& name, int axes, int buttons, int hats) {
  // Returns -1 until the platform has been initialised.
  if (!Run.initialised) return -1;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  // Negative counts become 0.
  desc.naxes = static_cast<Uint16>(axes < 0 ? 0 : axes);
  desc.nbuttons = static_cast<Uint16>(buttons < 0 ? 0 : buttons);
  desc.nhats = static_cast<Uint16>(hats < 0 ? 0 : hats);
  desc.name = name.c_str();
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  if (device < 0) return -1;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
  // The joystick list is reopened so the new device gets a port, and that port is returned.
  return RescanJoysticks(id);
}

void TestSetJoystickAxis(int port, int axis, float value) {
  SDL_Joystick* j = JoystickOfPort(port);
  if (!j) return;
  // The value is clamped to -1..1 and scaled to SDL's 16-bit axis range: 0.5 becomes
  // lround(16383.5) = 16384.
  const float clamped = value < -1.0f ? -1.0f : value > 1.0f ? 1.0f : value;
  SDL_JoystickSetVirtualAxis(j, axis, static_cast<Sint16>(std::lround(clamped * 32767.0f)));
  // Input is pumped right after each change.
  detail::PumpInput();
}

void TestSetJoystickHat(int port, float hat) {
  SDL_Joystick* j = JoystickOfPort(port);
  if (!j) return;
  Uint8 value = SDL_HAT_CENTERED;
  // A hat given in turns rounds to the nearest eighth, so 0.3 gives lround(2.4) = 2, while a
  // negative value stays centred. Only hat 0 is ever set.
  if (hat >= 0.0f) value = HatOfEighth(static_cast<int>(std::lround(hat * 8.0f)));
  SDL_JoystickSetVirtualHat(j, 0, value);
  detail::PumpInput();
}

void TestSetJoystickButton(int port, int button, bool down) {
  SDL_Joystick* j = JoystickOfPort(port);
  if (!j) return;
  SDL_JoystickSetVirtualButton(j, button, down ? SDL_PRESSED : SDL_RELEASED);
  detail::PumpInput();
}

}  // namespace plat
