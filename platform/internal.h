// State shared by the platform's own files; never included outside platform/.
#pragma once

#include <array>

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat::detail {

// ---- whole run
struct Runtime {
  bool initialised = false;
  TestMode test;                 // test.enabled in test mode
  double virtualMs = 100000.0;   // the test mode's clock
  int framesPresented = 0;
  std::string programFolder;
};
extern Runtime Run;

// ---- one display
struct Screen {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int backend = 0;
  bool fellBack = false;
  std::string rendererName;
  int width = 800, height = 600;          // display pixels
  int canvasW = 800, canvasH = 600;       // virtual resolution
  int drawCalls = 0;
  void (*glFlush)() = nullptr;            // the GL back ends' glFlush, else none
  std::vector<uint8_t> lastFrame;         // test mode: the last presented frame
  int lastFrameW = 0, lastFrameH = 0;
};
extern Screen Scr;

// ---- draw state: persists across frames until set again
struct DrawState {
  int r = 255, g = 255, b = 255;
  float alpha = 1.0f;
  int blend = BlendAlpha;
  float sx = 1.0f, sy = 1.0f;
  float rotation = 0.0f;
  int font = 0;
};
extern DrawState Draw;

// Draws texture part src as a quad whose point (hx, hy) of src (in source
// pixels) lands at (x, y), scaled by (sx, sy) and rotated about that point.
// Uses the current colour, alpha and blend.
void DrawQuad(SDL_Texture* tex, const SDL_Rect& src, float x, float y, float hx, float hy,
              float sx, float sy, float rotation);

SDL_BlendMode SdlBlend();

// Forgets which texture the last draw set up; called whenever a texture is
// destroyed, since a new one may take its address.
void ForgetTextureState();

// Every texture is made and dropped through these (platform/video/small_frame.cpp):
// each keeps a copy of its pixels for the frame drawn again small. Smooth:
// scaled with filtering (text, logos), else crisp (pixel art).
SDL_Texture* MakeTexture(const uint32_t* argb, int width, int height, bool smooth);
void DropTexture(SDL_Texture* texture);   // none: nothing
// The frame's drawing noted as it is issued, from its clear.
void NoteClear();
void NoteTexturedQuad(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, float rotation,
                      SDL_FPoint centre, int flip, SDL_BlendMode mode, int alpha);
void NoteFilledQuads(const std::vector<SDL_Vertex>& quads, SDL_BlendMode mode);   // four corners each
void ForgetSmallFrame();   // the renderer's textures are gone

// Called when a renderer is made or dropped: textures of the old one are gone.
void CreateRendererResources();
void DropRendererResources();
void DropImages();
void DropFonts();
void BuildBuiltinFont();

// Input: processes SDL's queue (and the test script) into the key tables.
void PumpInput();
void ResetInput();
// The next input query pumps SDL's queue even within the millisecond of the
// last pump (which it otherwise skips): for input handed over just now.
void PumpAtNextQuery();
// Applies the releases that waited for the frame end.
void FrameEnded();
// For the scripted input of tests: what the script last set of each key
// and button (only a change is sent as an event), and the pointer in
// window pixels.
std::array<bool, 256>& ScriptKeysSet();
float PointerWindowX();
float PointerWindowY();

// Joysticks by port, for the virtual joysticks of tests: the list opened
// afresh (returning the port of the joystick with that id, -1 if absent),
// and SDL's hat value for an eighth of a turn clockwise from up.
SDL_Joystick* JoystickOfPort(int port);
int RescanJoysticks(SDL_JoystickID id);
Uint8 HatOfEighth(int eighth);

// The clock: Millis counts from StartClock. A frame's drawing begins with
// BeforeFrameDrawn; after every presented frame the run hands control back
// where it has to (a browser shows the frame and delivers input only then).
void StartClock();
void BeforeFrameDrawn();
void AfterFramePresented();

// Closes the audio output; every sound and channel handle is gone after it.
void CloseAudio();

// Converts window pixels to canvas pixels and back.
float WindowToCanvasX(float x);
float WindowToCanvasY(float y);
float CanvasToWindowX(float x);
float CanvasToWindowY(float y);

}  // namespace plat::detail
