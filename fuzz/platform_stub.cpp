/*
 * Replaces the platform calls the fuzz targets reach with in-memory state. Harnesses set the file
 * bytes and driver list through the Set functions, and read back what was written, logged or
 * chosen through the Stub accessors. Every read returns the one stored byte string, split the way
 * the real reader splits it, and every write keeps its lines in memory. Input, joystick, folder
 * and lock calls answer with fixed values.
 */
#include "fuzz/platform_stub.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/files/text_lines.h"

namespace {
std::string FileBytes;
std::vector<std::string> Drivers;
std::string DriverSet;
std::vector<std::string> Log;
std::vector<std::string> Written;
}  // namespace

// Also clears the driver choice and the log, so a new input starts from neither. Written lines and
// the driver list carry over.
void SetStubFile(const std::string& bytes) {
  FileBytes = bytes;
  DriverSet.clear();
  Log.clear();
}
void SetStubAudioDrivers(const std::vector<std::string>& names) { Drivers = names; }
std::string StubAudioDriverSet() { return DriverSet; }
const std::vector<std::string>& StubLog() { return Log; }
const std::vector<std::string>& StubWrittenLines() { return Written; }

namespace plat {

bool KeyDown(int) { return false; }
// No joysticks are attached while fuzzing.
int CountJoysticks() { return 0; }
std::string JoystickName(int) { return ""; }
uint32_t JoystickButtonMask(int) { return 0; }
float JoystickAxis(int, int) { return 0.0f; }
float JoystickHat(int) { return -1.0f; }
bool JoystickButton(int, int) { return false; }

std::string ProgramFolder() { return "/fuzz/"; }
std::string CurrentDir() { return "/fuzz/"; }
// Every path counts as present, whatever is asked.
bool FileExists(const std::string&) { return true; }

// The same streamed splitting and limits the real platform applies to the
// bytes it reads.
FileResult ReadLinesUntil(const std::string&, size_t maxBytes,
                          const std::function<bool(const std::string&)>& take) {
  FileResult result;
  // When the bytes exceed the caller's limit, no line is handed over and only a reason is set.
  if (FileBytes.size() > maxBytes) {
    result.reason = "too large";
    return result;
  }
  bool refused = false;
  // Once take refuses a line, refused latches. Any later lines from the same piece still reach
  // this callback, but take is not called again.
  LineSplitter splitter(kMaxLineBytes, [&](const std::string& line) { refused = refused || !take(line); });
  // In the real reader's pieces, so a refusal stops it where the real one stops.
  for (size_t at = 0; at < FileBytes.size() && !refused; at += 65536)
    splitter.Feed(FileBytes.data() + at, std::min<size_t>(65536, FileBytes.size() - at));
  // Finish, which hands over a last line with no line ending, is skipped after a refusal.
  if (!refused) splitter.Finish();
  result.ok = true;
  // Lines over kMaxLineBytes are dropped by the splitter and reported here as a count.
  result.skippedLines = splitter.skipped;
  return result;
}

FileResult ReadLines(const std::string& path, size_t maxBytes, const std::function<void(const std::string&)>& take) {
  return ReadLinesUntil(path, maxBytes, [&take](const std::string& line) {
    take(line);
    return true;
  });
}

FileResult WriteLinesAtomic(const std::string&, const std::vector<std::string>& lines) {
  // Only the latest write is kept. The path is ignored and the write always succeeds.
  Written = lines;
  FileResult result;
  result.ok = true;
  return result;
}

FileResult WriteLinesNew(const std::string& path, const std::vector<std::string>& lines) {
  // Shares the atomic write, so StubWrittenLines reports whichever of the two ran last.
  return WriteLinesAtomic(path, lines);
}

FileResult LockFile(const std::string&, int& lock) {
  // Hands out handle 1 every time and always succeeds.
  lock = 1;
  FileResult result;
  result.ok = true;
  return result;
}
void UnlockFile(int) {}
bool MakeFolder(const std::string&) { return true; }
bool DeleteFile(const std::string&) { return true; }

int CreateTextFile(const std::string&, bool*) { return 1; }
// Every text-file line goes to Log, whatever handle it was written to.
void WriteTextLine(int, const std::string& line) { Log.push_back(line); }
void CloseTextFile(int) {}

int CountAudioDrivers() { return static_cast<int>(Drivers.size()); }
std::string AudioDriverName(int index) {
  // An index outside the list gives an empty name.
  return index >= 0 && index < CountAudioDrivers() ? Drivers[static_cast<size_t>(index)] : "";
}
bool OpenALAvailable() { return false; }
// Records the name handed over, for StubAudioDriverSet to report.
void SetAudioDriver(const std::string& name) { DriverSet = name; }

}  // namespace plat
