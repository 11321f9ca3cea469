// Input: keys by virtual-key code, the mouse, typed characters, the
// window's close request and joysticks.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Keys by Windows virtual-key code (1-255).
bool KeyDown(int vk);
int KeyHit(int vk);           // presses since the last poll of this key
void FlushKeys();
// Whether any key is held, in one poll (where asking KeyDown of every code
// would poll 255 times).
bool AnyKeyDown();
bool MouseDown(int button);   // 1 left, 2 right, 3 middle
int MouseHit(int button);     // presses since the last poll of this button
float MouseX();               // canvas pixels
float MouseY();
void MoveMouse(float x, float y);
void ShowPointer(bool shown);
int GetTypedChar();           // next typed character, 0 when none
bool CloseRequested();        // reading clears the request
// A key or button pressed and released between two frame ends is seen held
// until the next PresentFrame. A wait that polls input without presenting
// frames calls this after each poll, so releases reach it.
void EndInputFrame();
// Windows virtual-key code of an SDL scancode, 0 when it has none.
int VirtualKeyOfScancode(int scancode);
int ScancodeOfVirtualKey(int vk);

// Joysticks are found once, at the first of these calls; ports count from 0.
int CountJoysticks();
std::string JoystickName(int port);
uint32_t JoystickButtonMask(int port);
// Axes 0-5: X, Y, Z, R, U, V, each -1..1.
float JoystickAxis(int port, int axis);
// -1 centred, otherwise a fraction of a turn clockwise from up.
float JoystickHat(int port);
bool JoystickButton(int port, int button);

}  // namespace plat
