// The platform: every service the framework takes from the machine, as plain
// procedures over integer handles. Only this room includes SDL, OpenAL,
// FreeType, libpng, libvorbis and giflib. Handle 0 always means "none"; an operation
// that fails returns 0, an empty text or false and reports nothing; file reads
// and writes return a FileResult that says why.
//
// Coordinates are canvas pixels (the virtual resolution), origin top-left,
// y down; angles are degrees, clockwise on screen. Texts are Latin-1 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// How a read or a write of a whole file ended. A failure says why in
// reason, a short text for the log ("No space left on device").
struct FileResult {
  bool ok = false;
  bool missing = false;      // failed because there is no such file
  bool exists = false;       // failed because the file is there already (a write that keeps it)
  size_t skippedLines = 0;   // lines a reader left out for their length
  std::string reason;
  explicit operator bool() const { return ok; }
};

// ---------------------------------------------------------------- modules
struct DisplayMode {
  int width = 0, height = 0, depth = 0, refresh = 0;
};

// Test mode: the real code paths, headless and deterministic. Never used by
// the shipped program.
struct TestMode {
  bool enabled = false;
  std::string programFolder;           // taken as the folder that holds the program
  int frameCostMs = 16;                // virtual time each presented frame costs
  // The modelled machine draws this many quads within frameCostMs; a frame
  // with more takes a frame's time (1000/60 ms) per this many, so a frame
  // of thousands of sprites runs late and the engine self-test stops early,
  // as on a real machine. 0: drawing costs no time.
  int quadsPerFrame = 3200;
  std::function<int()> frameCost;      // when set, overrides frameCostMs (may read DrawCallsThisFrame)
  std::function<void()> script;        // runs at every input pump: set input with the Test* calls (platform/testing/testing.h)
  std::vector<DisplayMode> modes;      // when not empty, replaces the machine's mode list
  const char* audioDriver = "dummy";   // SDL audio driver the test wants ("dummy" or "disk")
  bool keepFrames = false;             // copy every presented frame for TestReadPixel (platform/testing/testing.h)
  unsigned failingBackends = 0;        // bit b set: back end b opens no display, as with no window system
  bool realWindow = false;             // a real window on the desktop (dev tools to watch), not SDL's dummy video
  double sleepOvershootMs = 0;         // a relative sleep lasts this much longer than asked, as a real timer's do
};

// Starts SDL's modules. With a test mode: dummy video, software renderer,
// virtual clock, scripted input, captured process end.
bool Init(const TestMode* test = nullptr);
// Ends the run: closes the display and SDL. Used by tests between runs.
void Shutdown();
bool InTestMode();

// Ends the program with the code. In test mode it unwinds to the harness
// by throwing ProcessEnded instead.
struct ProcessEnded {
  int code;
};
[[noreturn]] void EndProcess(int code);

// ---------------------------------------------------------------- display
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

// ---------------------------------------------------------------- draw state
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

// ---------------------------------------------------------------- drawing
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

// ---------------------------------------------------------------- fonts
// Font 0 is the built-in font, always there.
int LoadFont(const std::string& path, int pixelSize);
void SetFont(int font);
int GetFont();
int TextWidth(const std::string& text);   // unscaled pixels, current font
int TextHeight(const std::string& text);

// ---------------------------------------------------------------- images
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
// Written as WriteLinesAtomic writes, through a temporary file of its own.
FileResult SavePng(const std::string& path, int width, int height, const uint8_t* rgba, int level);
// One picture of an animated GIF: width x height palette indices, shown for
// delayCs hundredths of a second.
struct GifFrame {
  const uint8_t* pixels = nullptr;
  int delayCs = 5;
};
// Writes the frames as a GIF that loops forever, with one palette of 256
// RGB triples. transparent (a palette index the pictures do not use, or -1)
// lets each frame store only what changed since the one before. Through a
// temporary file, like every file the program writes.
FileResult SaveGif(const std::string& path, int width, int height, const uint8_t* palette, int transparent,
             const std::vector<GifFrame>& frames);

// ---------------------------------------------------------------- audio
int CountAudioDrivers();
std::string AudioDriverName(int index);              // index from 0
bool OpenALAvailable();
// Chooses the driver the audio output opens with; empty: the platform's default.
void SetAudioDriver(const std::string& name);
std::string AudioDriverInUse();
// The output opens on the first sound or channel, with the chosen driver;
// where that driver opens no device, SDL's "dummy" driver is taken, so
// channels still play and finish. In test mode TestMode::audioDriver is used.
// WAV (any format SDL reads) or Ogg Vorbis, told apart by content; 0 for a
// missing, damaged or oversized file.
int LoadSound(const std::string& path);
// The handle stops being a sound at once; its samples are released as soon
// as no channel plays them (a channel still sounding it plays on).
void FreeSound(int sound);
int AllocChannel();                                  // 0 when none can be made
void CueSound(int sound, int channel);               // ready at its start, paused
void SetChannelVolume(int channel, float volume);    // 1 as recorded; above 1 louder
void SetChannelPan(int channel, float pan);          // -1 left .. 1 right; mono sounds only
void SetChannelPitch(int channel, float rate);       // speed factor, 1 as recorded
void ResumeChannel(int channel);                     // starts a cued or paused channel
void StopChannel(int channel);
// True while the channel sounds; a cued channel not yet resumed is not playing.
bool ChannelPlaying(int channel);

// ---------------------------------------------------------------- input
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

// ---------------------------------------------------------------- files
std::string ProgramFolder();                         // with a trailing '/'
bool ChangeDir(const std::string& path);
// True when the folder exists and its entries can be listed.
bool FolderReadable(const std::string& path);
std::string CurrentDir();
bool FileExists(const std::string& path);
bool DeleteFile(const std::string& path);
bool CreateEmptyFile(const std::string& path);

// Reads a text file line by line, handing each line to take as it is read,
// so no more than one line is held: a line ends at LF, NUL or the end of the
// file, every CR is dropped, and an empty file is one empty line. A file of
// more than maxBytes is refused whole before any line is handed on; a line
// over kMaxLineBytes is left out and counted, so a reader holds at most that
// much whatever the file. After a failure the lines already handed on are to
// be dropped (a file that grows while it is read).
constexpr size_t kMaxLineBytes = size_t{2} << 20;
FileResult ReadLines(const std::string& path, size_t maxBytes,
                     const std::function<void(const std::string&)>& take);
// The same, until take refuses a line (returns false): the rest of the file
// is not read, and the result is ok, so a reader that has seen enough stops.
FileResult ReadLinesUntil(const std::string& path, size_t maxBytes,
                          const std::function<bool(const std::string&)>& take);
// Writes the lines, each followed by CR LF, as a whole: into a temporary file
// of its own beside the target, flushed to the disk and renamed over the
// target, so a failed or killed write keeps the old file and two writers
// never mix. A symbolic link is written through (the link stays, its target
// changes); a target without any write permission bit is left alone, for
// whoever runs the program, and the write fails.
FileResult WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines);
// Written as WriteLinesAtomic writes, but only as a new file: when path is
// there already, whoever wrote it, it is left as it is and the write fails
// with exists set. Two writers racing for one name never both succeed.
FileResult WriteLinesNew(const std::string& path, const std::vector<std::string>& lines);
// Removes what killed writes left behind: the temporary files of ours whose
// writer no longer runs (or that are over an hour old). Given a folder, all
// of them in it; given a file, those of its target (through a symbolic link)
// and the "<target>.tmp" an earlier version of the program wrote.
void RemoveStaleTemporaries(const std::string& path);
// Takes an advisory lock (flock) on the lock file "<target>.lock" beside the
// file's target, for a read-change-write of a file that other copies of the
// program share. Waits up to 5 seconds for another holder. lock is 0 on failure.
FileResult LockFile(const std::string& path, int& lock);
void UnlockFile(int lock);
// Makes the folder (one level) unless it exists; true when it is there after.
bool MakeFolder(const std::string& path);
// The names of the folder's plain files that end in extension, in name
// order; empty when the folder cannot be read.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension);
// A file kept open for appending lines (the log). 0 when it cannot be created.
int CreateTextFile(const std::string& path);
void WriteTextLine(int file, const std::string& line);
void CloseTextFile(int file);

// ---------------------------------------------------------------- time, chance, memory
uint32_t Millis();            // milliseconds of the monotonic clock, wrapping at 2^32
void Sleep(int ms);
// Sleeps until Millis would read the (fractional) time given; at once when it has passed.
void SleepUntil(double millis);
std::string CurrentDate();    // "11 Dec 2026"
std::string CurrentTime();    // "07:50:54"
void SeedRandom(uint32_t seed);
int RandomInt(int low, int high);   // inclusive
long long HeapBytesInUse();   // bytes the process has allocated and not freed
long long HeapFreeChunks();   // free chunks the heap holds for reuse

}  // namespace plat
