// The display and what is drawn on it: modes and windows, the draw state,
// quads, images, and the pictures written from them (PNG, GIF).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/file_result.h"
#include "platform/system/system.h"

namespace plat {

// ---- display
// Back ends by the framework's numbering: 0 OpenGL, 1 "DirectX 9", 2 "DirectX 7".
void SelectGraphicsDriver(int backend);
int CountDisplayModes();
DisplayMode GetDisplayMode(int index);               // index from 0
bool DisplayModeExists(int width, int height, int depth);
// The desktop's own size, which a window must fit in; 0 x 0 when unknown.
// In test mode with a made-up mode list, the largest of its modes.
void DesktopSize(int* width, int* height);
// Opens the window (depth 0) or the full screen (depth > 0). Returns false
// when neither the chosen renderer nor the software fallback opens.
bool OpenDisplay(int width, int height, int depth, int refresh);
// Why the last OpenDisplay failed; empty after one that opened.
std::string DisplayError();
// True when the last OpenDisplay had to fall back to the software renderer.
bool UsedRendererFallback();
const char* RendererName();
void CloseDisplay();
// Frees every image and font while the window and its renderer stay open,
// for assets loaded anew without the cost of opening the display again.
void DropLoadedAssets();
bool DisplayIsOpen();
void SetWindowTitle(const std::string& title);
// The canvas every drawing call addresses; stretched to the display.
void SetVirtualResolution(int width, int height);
void ClearScreen();
// Hands the frame's queued drawing to the renderer now, so it can work while
// the caller waits for the frame's time.
void FlushDrawing();
void PresentFrame();
int DrawCallsThisFrame();   // quads drawn since the last present
// Reads the back buffer as RGBA (canvas size is not implied: display pixels).
bool ReadBackBuffer(std::vector<uint8_t>& rgba, int& width, int& height);
// Marks the frame's drawing so far (from its clear) as the picture for
// SmallCopyOfFrame, which can then come later in the frame: once the
// renderer has the frame, the copy is drawn while it draws. Returns the mark.
int MarkFrameForCopy();
// The marked drawing, drawn again on the CPU over the whole canvas at width
// x height RGBA (smooth textures at half size, so sharp down to half the
// canvas): a clip's picture without reading back from the driver. False when the
// frame's drawing was not noted from its clear, or a clear came since.
bool SmallCopyOfFrame(std::vector<uint8_t>& rgba, int width, int height, int mark);
// The same in two steps: the marked drawing is taken now and drawn on a
// worker thread, nicer than the program's others, while the caller goes on
// (it takes a core when the renderer leaves one), then given to done there
// (width x height RGBA, valid during the call) and kept for FinishSmallCopy,
// which waits for it if it must and copies it out. WaitForSmallCopy only
// waits: whatever done touches is the caller's again after it. Starting
// waits for and drops a copy not yet finished. False, as above, when there
// is nothing to copy, and then nothing to finish.
bool StartSmallCopy(int width, int height, int mark, std::function<void(const uint8_t* rgba)> done);
bool FinishSmallCopy(std::vector<uint8_t>& rgba);
void WaitForSmallCopy();
// Whether frames note their drawing for it (on at the start), from the next clear.
void NoteFrameDrawing(bool on);

// ---- draw state
enum Blend { BlendSolid = 0, BlendAlpha = 1, BlendShade = 2, BlendLight = 3 };
void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(float alpha);
float GetAlpha();
void SetBlend(int blend);
int GetBlend();
void SetScale(float x, float y);
float GetScaleX();
float GetScaleY();
void SetRotation(float degrees);
float GetRotation();

// ---- drawing
// Rectangles and lines rotate and scale about (x, y).
void DrawRect(float x, float y, float width, float height);
void DrawLine(float x1, float y1, float x2, float y2);
// Rectangles as DrawRect draws them (current scale, rotation, alpha and
// blend), each in its own colour 0-255, in one draw call.
struct RectFill {
  float x = 0, y = 0, w = 0, h = 0;
  int r = 0, g = 0, b = 0;
};
void DrawRects(const std::vector<RectFill>& rects);
// One frame of an image, its handle point at (x, y).
void DrawImage(int image, float x, float y, int frame = 0);
// Text with its top-left corner at (x, y), in the current font.
void DrawText(const std::string& text, float x, float y);

// ---- images
void SetAutoMidHandle(bool on);
// Loads a PNG of any colour type and depth. masked: pure black (0, 0, 0)
// becomes transparent in images with neither alpha nor tRNS. filtered: smooth
// scaling, else crisp. 0 for a missing, broken or oversized file (over 4M
// pixels, 2048 x 2048, or 24 MB: an image costs three times its pixels' bytes).
int LoadImage(const std::string& path, bool masked, bool filtered);
// Loads a PNG cut into cells of cellW x cellH, row by row, frames from cell
// first on; fewer than count when the sheet ends first. 0 when no whole cell
// fits or first is past the last cell.
int LoadAnimImage(const std::string& path, int cellW, int cellH, int first, int count,
                  bool masked, bool filtered);
// Makes an image from RGBA pixels (row-major, width x height).
int CreateImage(int width, int height, const uint8_t* rgba, bool filtered, int cellW = 0,
                int cellH = 0);
int ImageWidth(int image);    // one cell
int ImageHeight(int image);
int ImageFrames(int image);
void SetImageHandle(int image, float x, float y);
// Pixel of a frame as 0xAARRGGBB (0 outside the image, and for an image
// that keeps no pixels).
uint32_t ReadImagePixel(int image, int frame, int x, int y);
// For an image that is only ever drawn: its copy of the pixels, kept for
// reads and overlap tests, goes (it reads 0 and overlaps nothing after).
void KeepNoImagePixels(int image);
// For an image that is drawn and tested for overlaps but never read (a
// sprite sheet): only which pixels are opaque is kept, a bit each instead of
// four bytes; it reads 0 after, and overlaps as before.
void KeepImageShapeOnly(int image);
// For an image that is only ever read (a level sheet): its texture goes, and
// drawing it draws nothing.
void KeepNoImageTexture(int image);
// Pixel-exact overlap of two frames, each placed as DrawImage places it with
// the given scale (negative mirrors) and rotation. They overlap when some
// canvas pixel's centre falls in a source pixel with alpha > 0 of both
// (left and top edges of a source pixel inside, right and bottom outside).
bool ImagesOverlap(int image1, int frame1, float x1, float y1, float sx1, float sy1, float rot1,
                   int image2, int frame2, float x2, float y2, float sx2, float sy2, float rot2);
// Makes an opaque image of the current back buffer, box-filtered to the canvas size.
int GrabBackBuffer();
void FreeImage(int image);
// Writes RGBA pixels as a PNG at compression level 0-9.
// Written as WriteLinesAtomic writes, through a temporary file of its own;
// with newFileOnly as WriteLinesNew writes: a file already at path, or one
// made there during the write, is left as it is and the save fails with
// exists set.
FileResult SavePng(const std::string& path, int width, int height, const uint8_t* rgba, int level,
                   bool newFileOnly = false);
// One picture of an animated GIF: width x height palette indices, shown for
// delayCs hundredths of a second.
struct GifFrame {
  const uint8_t* pixels = nullptr;
  int delayCs = 5;
};
// Writes the frames as a GIF that loops forever, with one palette of 256
// RGB triples. transparent (a palette index the pictures do not use, or -1)
// lets each frame store only what changed since the one before. Through a
// temporary file, like every file the program writes; newFileOnly as for SavePng.
FileResult SaveGif(const std::string& path, int width, int height, const uint8_t* palette, int transparent,
                   const std::vector<GifFrame>& frames, bool newFileOnly = false);

}  // namespace plat
