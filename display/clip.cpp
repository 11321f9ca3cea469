#include "display/clip.h"

#include <string>
#include <vector>

#include "display/clip_palette.h"
#include "display/clip_ring.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/notices.h"
#include "display/screenshot.h"
#include "platform/platform.h"
#include "util/debug_log.h"
#include "util/game_identity.h"

namespace {
// ---- whole run: the kept frames, each kept at its Millis
bool CaptureOn = true;
ClipRing Ring;
bool RingMade = false;
int Width = 0, Height = 0;
int ShownSinceKept = 0;
uint32_t LastKeptAt = 0;
uint32_t LastOfferedAt = 0;
int OfferedMark = -1;   // the frame chosen at its offer, copied once drawn
uint32_t OfferedAt = 0;
bool Copying = false;   // a frame's copy started and perhaps not yet kept
bool CopiedAny = false;   // a copy started since the ring was emptied
std::vector<uint8_t> Picture;   // the frame drawn small, in the palette; reused

// On the copy's worker: the drawn copy in the palette, into the ring.
void KeepDrawnCopy(const uint8_t* rgba, uint32_t at) {
  ToClipPalette(rgba, Width, Height, Picture.data());
  Ring.Keep(Picture.data(), at);
  Ring.DropOlderThan(ClipLengthMs);
}

// Waits until the copy started last is kept: the ring and the palette
// picture are this thread's again after it.
void KeepCopy() {
  if (!Copying) return;
  Copying = false;
  plat::WaitForSmallCopy();
}

// Starts the small copy of the marked frame: a worker draws it and keeps it
// while the next frame is made; KeepCopy waits for that.
void StartCopy(uint32_t now, int mark) {
  KeepCopy();
  int w = 0, h = 0;
  ClipSize(VirtualWidth, VirtualHeight, w, h);
  if (w != Width || h != Height || !RingMade) {
    ForgetClipFrames();
    Width = w, Height = h;
    Ring.Reset(static_cast<size_t>(Width) * Height, ClipFramesKept);
    RingMade = true;
  }
  Picture.resize(static_cast<size_t>(Width) * Height);
  if (!plat::StartSmallCopy(Width, Height, mark, [now](const uint8_t* rgba) { KeepDrawnCopy(rgba, now); })) return;
  Copying = true;
  CopiedAny = true;
  ShownSinceKept = 0;
  LastKeptAt = now;
}

// The frames of the last 10 seconds, oldest first, their pictures in
// pictures, each shown until the next was kept (in whole hundredths,
// rounded so the times add up).
std::vector<plat::GifFrame> ClipFrames(std::vector<uint8_t>& pictures) {
  std::vector<plat::GifFrame> frames;
  const int held = Ring.Held();
  if (held == 0) return frames;
  const uint32_t newest = Ring.KeptAt(held - 1);
  int first = 0;
  while (first < held - 1 && newest - Ring.KeptAt(first) > ClipLengthMs) ++first;
  pictures = Ring.Pictures(first);
  const size_t size = static_cast<size_t>(Width) * Height;
  const uint32_t start = Ring.KeptAt(first);
  // The newest is shown for the clip's mean time a frame.
  const uint32_t end = held - first > 1 ? newest - start + (newest - start) / static_cast<uint32_t>(held - first - 1)
                                        : 50;
  for (int i = first; i < held; ++i) {
    plat::GifFrame frame;
    frame.pixels = pictures.data() + static_cast<size_t>(i - first) * size;
    const uint32_t from = Ring.KeptAt(i) - start, to = i + 1 < held ? Ring.KeptAt(i + 1) - start : end;
    frame.delayCs = static_cast<int>((to + 5) / 10 - (from + 5) / 10);
    if (frame.delayCs < 2) frame.delayCs = 2;   // viewers slow anything shorter down to a tenth
    frames.push_back(frame);
  }
  return frames;
}
}  // namespace

void ClipSize(int canvasWidth, int canvasHeight, int& width, int& height) {
  height = ClipHeight;
  width = canvasHeight > 0 ? (canvasWidth * ClipHeight + canvasHeight / 2) / canvasHeight : 400;
  if (width < 400) width = 400;
}

void SetClipCapture(bool on) {
  CaptureOn = on;
  plat::NoteFrameDrawing(on);
}

void OfferClipFrame(bool everyFrame) {
  if (!CaptureOn) return;
  ++ShownSinceKept;
  const uint32_t now = plat::Millis();
  const uint32_t interval = now - LastOfferedAt;
  LastOfferedAt = now;
  // Every third frame at 60 a second; on a slower machine the frame nearest
  // each 50 ms mark, so the clip keeps its 20 frames a second.
  if (CopiedAny && !everyFrame && ShownSinceKept < 3 && now + interval / 2 < LastKeptAt + 50) return;
  OfferedMark = plat::MarkFrameForCopy();
  OfferedAt = now;
}

void KeepOfferedClipFrame() {
  if (OfferedMark < 0) return;
  const int mark = OfferedMark;
  OfferedMark = -1;
  StartCopy(OfferedAt, mark);
}

void KeepClipPicture() {
  if (!CaptureOn) return;
  StartCopy(plat::Millis(), plat::MarkFrameForCopy());
  KeepCopy();
}

int ClipFramesHeld() {
  KeepCopy();
  return Ring.Held();
}

size_t ClipMemoryBytes() {
  KeepCopy();
  return Ring.MemoryBytes();
}

void ForgetClipFrames() {
  KeepCopy();
  Ring.Reset(0, ClipFramesKept);
  RingMade = false;
  Width = Height = 0;
  ShownSinceKept = 0;
  OfferedMark = -1;
  CopiedAny = false;
}

void SaveClip() {
  KeepOfferedClipFrame();   // the frame the key came in
  KeepCopy();
  DebugLog("");
  DebugLog("\tClip");
  plat::ChangeDir(FilesFolder());
  DebugLog("\tGrabbing Clip");
  std::vector<uint8_t> pictures;
  const std::vector<plat::GifFrame> frames = ClipFrames(pictures);

  ShowSavingMessage("Clip");

  const std::string name = SafeFileName(GameName + " " + GameShortName + " (Clip_" + plat::CurrentDate() + "_" +
                                        plat::CurrentTime() + ")");
  std::string file;
  const plat::FileResult result = SaveUnderFreeName(name, ".gif", [&](const std::string& free) {
    return plat::SaveGif(free, Width, Height, ClipPaletteRgb(), ClipTransparentIndex, frames, true);
  }, file);
  DebugLog("\tSaving Clip : " + file);
  const bool saved = result.ok;
  DebugLog(std::string("\tSaved Clip ") + (saved ? "1" : "0"));
  if (!saved) DebugLog("\tClip Not Saved : " + FilesFolder() + file + " : " + result.reason);
  DebugLog("");

  plat::ChangeDir(FilesFolder() + GameFolder());
  ShowNotice(saved ? "Saved Clip" : "Clip Not Saved", 1);
}
