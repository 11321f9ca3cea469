// Not a test itself: the program's saves driven in a loop, and checks of
// what they leave, for the scripts that kill saves at random moments and run
// two copies on one score file (bench/kill_saves.sh, bench/two_copies.sh).
//
//   save_driver scores FOLDER ID COUNT|-SECONDS   adds a record and saves, again and again
//   save_driver settings FILE COUNT|-SECONDS      saves Setup.ini with Master = 1, 2, 3, ...
//   save_driver screenshot FILE COUNT|-SECONDS    saves a 640 x 480 PNG of grey level 1, 2, 3, ...
//   save_driver check-scores FOLDER               every line verifies; prints the records
//   save_driver check-settings FILE               the file is one whole version; prints it
//   save_driver check-screenshot FILE             the PNG decodes, all one grey; prints it
//   save_driver watch-scores FOLDER SECONDS       reads the file again and again: whole every time
//   save_driver fill-scores FOLDER BYTES          one save of as many short records as fit in BYTES
//   save_driver clean FOLDER                      start-up's clearing of stale temporaries
//   save_driver load-scores FOLDER | load-settings FILE | load-image FILE
//                                                 reads one file as the program does and prints
//                                                 the peak memory the reading took
//
// The loops print "saved N" or "failed N: reason" for every save, flushed.
// Checks print "ok ..." and exit 0, or "bad: ..." and exit 1.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game.h"
#include "platform/platform.h"
#include "platform/video/png_reader.h"
#include "platform/files/text_lines.h"
#include "scores/score_table.h"
#include "scores/scramble.h"
#include "settings/controls.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace {

const std::vector<std::string> kDrivers = {"alsa", "pulseaudio"};

// A loop runs COUNT saves, or for SECONDS when given as -SECONDS.
struct Loop {
  long count = 0;
  std::chrono::steady_clock::time_point end;
  bool timed = false;
  explicit Loop(const std::string& arg) {
    const long n = std::atol(arg.c_str());
    timed = n < 0;
    count = timed ? 0 : n;
    end = std::chrono::steady_clock::now() + std::chrono::seconds(timed ? -n : 0);
  }
  bool Go(long done) const { return timed ? std::chrono::steady_clock::now() < end : done < count; }
};

void Report(long n, const plat::FileResult& result) {
  if (result) std::printf("saved %ld\n", n);
  else std::printf("failed %ld: %s\n", n, result.reason.c_str());
  std::fflush(stdout);
}

// The records of the file as its lines hold them; false when any record
// line does not verify (a damaged or mixed file).
bool FileRecords(std::set<std::string>& records, std::string& why) {
  records.clear();
  std::ifstream in(ScoreFileName, std::ios::binary);
  if (!in) {
    why = "no file";
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  plat::LineSplitter splitter(plat::kMaxLineBytes, [&lines](const std::string& l) { lines.push_back(l); });
  splitter.Feed(bytes.data(), bytes.size());
  splitter.Finish();
  if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) {
    why = "does not end with a line end";
    return false;
  }
  if (lines.empty() || Unscramble(lines[0], GameKey) == "XXX") {
    why = "no account line";
    return false;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string line = Unscramble(lines[i], "");
    if (line == "XXX" || !ReadRecordLine(line)) {
      why = "line " + std::to_string(i + 1) + " does not verify";
      return false;
    }
    if (!records.insert(line).second) {
      why = "line " + std::to_string(i + 1) + " repeats a record";
      return false;
    }
  }
  return true;
}

int ScoresLoop(const std::string& folder, const std::string& id, const Loop& loop) {
  if (!plat::ChangeDir(folder)) return 2;
  LoadScores();
  std::set<std::string> mine;
  long failures = 0, lost = 0, n = 0;
  for (; loop.Go(n); ++n) {
    auto record = std::make_shared<Scores>();
    record->Name = id;
    record->Score = n;
    record->Timestamp = 64632686400 + n;
    LocalScores.push_back(record);
    mine.insert(RecordLine(*record));
    const plat::FileResult result = SaveScores();
    Report(n, result);
    if (!result) {
      ++failures;
      continue;
    }
    // Saved means in the file, whoever else writes it.
    std::set<std::string> inFile;
    std::string why;
    if (!FileRecords(inFile, why)) {
      std::printf("bad: after save %ld the file %s\n", n, why.c_str());
      return 1;
    }
    for (const std::string& line : mine)
      if (!inFile.count(line)) ++lost;
  }
  std::printf("done %s: %ld saves, %ld failed, %ld of my records missing after a save\n", id.c_str(), n,
              failures, lost);
  return lost == 0 ? 0 : 1;
}

int SettingsLoop(const std::string& file, const Loop& loop) {
  long n = 0;
  for (; loop.Go(n); ++n) {
    Settings.MasterVolume = static_cast<int>(n % 401);
    Settings.SoundVolume = static_cast<int>(n / 401 % 401);
    Report(n, WriteSettingsFile(file, kDrivers));
  }
  return 0;
}

std::vector<uint8_t> Grey(int level) {
  std::vector<uint8_t> rgba(640 * 480 * 4, static_cast<uint8_t>(level));
  // Noise in one row of eight keeps the file some 100 kB, as a real shot.
  uint32_t seed = 264u + static_cast<uint32_t>(level);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    seed = seed * 1664525u + 1013904223u;
    if (i / (640 * 4) % 8 == 0) rgba[i + 1] = static_cast<uint8_t>(seed >> 24);
    rgba[i + 3] = 255;
  }
  return rgba;
}

int ScreenshotLoop(const std::string& file, const Loop& loop) {
  long n = 0;
  for (; loop.Go(n); ++n) {
    const std::vector<uint8_t> rgba = Grey(static_cast<int>(n % 256));
    Report(n, plat::SavePng(file, 640, 480, rgba.data(), 9));
  }
  return 0;
}

int CheckScores(const std::string& folder) {
  if (!plat::ChangeDir(folder)) return 2;
  std::set<std::string> records;
  std::string why;
  if (!FileRecords(records, why)) {
    std::printf("bad: %s\n", why.c_str());
    return 1;
  }
  MakeScoreTables();
  if (!LoadScores() || LocalScores.size() != records.size()) {
    std::printf("bad: the program loads %zu of %zu records\n", LocalScores.size(), records.size());
    return 1;
  }
  std::printf("ok %zu records\n", records.size());
  for (const std::string& line : records) std::printf("record %s\n", line.c_str());
  return 0;
}

int CheckSettings(const std::string& file) {
  MakeSettings();
  MakeKeyBindings();
  if (!ReadSettingsFile(file, kDrivers)) {
    std::printf("bad: cannot read it\n");
    return 1;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Whole means exactly what the writer makes of the values read from it.
  std::string expected;
  for (const std::string& line : SettingsFileLines(kDrivers)) expected += line + "\r\n";
  if (bytes != expected) {
    std::printf("bad: not one whole version (%zu bytes)\n", bytes.size());
    return 1;
  }
  std::printf("ok version %d\n", Settings.SoundVolume * 401 + Settings.MasterVolume);
  return 0;
}

int CheckScreenshot(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  plat::detail::DecodedPng png;
  if (!plat::detail::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false, png) ||
      png.width != 640 || png.height != 480) {
    std::printf("bad: does not decode as a 640 x 480 PNG (%zu bytes)\n", bytes.size());
    return 1;
  }
  const int level = static_cast<int>((png.argb[0] >> 16) & 255);
  if (Grey(level) != [&] {
        std::vector<uint8_t> rgba;
        for (uint32_t p : png.argb)
          rgba.insert(rgba.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                   static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
        return rgba;
      }()) {
    std::printf("bad: the pixels are not one whole version\n");
    return 1;
  }
  std::printf("ok version %d\n", level);
  return 0;
}

int WatchScores(const std::string& folder, const Loop& loop) {
  if (!plat::ChangeDir(folder)) return 2;
  long reads = 0, missing = 0;
  for (; loop.Go(reads); ++reads) {
    std::set<std::string> records;
    std::string why;
    if (!FileRecords(records, why)) {
      if (why == "no file") {
        ++missing;
        continue;
      }
      std::printf("bad: read %ld: %s\n", reads, why.c_str());
      return 1;
    }
  }
  std::printf("ok %ld whole reads, %ld before the file existed\n", reads, missing);
  return 0;
}

// Resident kilobytes now, and the peak since the last ResetPeak.
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string word;
  while (in >> word)
    if (word == key) {
      long kb = 0;
      in >> kb;
      return kb;
    }
  return -1;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peak resident memory one read adds above what the process held before.
template <typename Read>
int MeasureLoad(const char* what, Read read) {
  const long before = StatusKb("VmRSS:");
  ResetPeak();
  const std::string result = read();
  const long peak = StatusKb("VmHWM:");
  std::printf("%s: %s; resident before %ld kB, peak %ld kB, %+.1f MB for the read\n", what, result.c_str(),
              before, peak, (peak - before) / 1024.0);
  return 0;
}

int LoadFile(const std::string& what, const std::string& path) {
  if (what == "load-scores") {
    if (!plat::ChangeDir(path)) return 2;
    return MeasureLoad("score file", [] {
      const plat::FileResult read = LoadScores();
      return read ? std::to_string(LocalScores.size()) + " records" : "refused: " + read.reason;
    });
  }
  if (what == "load-settings")
    return MeasureLoad("settings file", [&path] {
      const plat::FileResult read = ReadSettingsFile(path, kDrivers);
      return read ? std::string("read") : "refused: " + read.reason;
    });
  // An image needs a display to become a texture; the test mode's is headless.
  static plat::TestMode mode;
  mode.enabled = true;
  mode.programFolder = "/tmp/";
  if (!plat::Init(&mode) || !plat::OpenDisplay(640, 480, 0, 60)) return 2;
  return MeasureLoad("image", [&path] {
    const int image = plat::LoadImage(path, true, true);
    return image ? std::to_string(plat::ImageWidth(image)) + " x " + std::to_string(plat::ImageHeight(image))
                 : std::string("refused");
  });
}

int FillScores(const std::string& folder, long bytes) {
  if (!plat::ChangeDir(folder)) return 2;
  long size = 0;
  for (long n = 0;; ++n) {
    auto record = std::make_shared<Scores>();
    record->Score = n;
    const long line = static_cast<long>(Scramble(RecordLine(*record), "").size()) + 2;
    if (size + line > bytes - 64) break;
    size += line;
    LocalScores.push_back(record);
  }
  const plat::FileResult saved = SaveScores();
  std::printf("%zu records: %s\n", LocalScores.size(), saved ? "saved" : saved.reason.c_str());
  return saved ? 0 : 1;
}

int Clean(const std::string& folder) {
  plat::RemoveStaleTemporaries(folder);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: see the top of save_driver.cpp\n");
    return 2;
  }
  MakeGameTables();
  MakeScoreTables();
  DeriveScrambleKey();
  MakeSettings();
  MakeKeyBindings();
  const std::string& what = args[0];
  if (what == "scores" && args.size() == 4) return ScoresLoop(args[1], args[2], Loop(args[3]));
  if (what == "settings" && args.size() == 3) return SettingsLoop(args[1], Loop(args[2]));
  if (what == "screenshot" && args.size() == 3) return ScreenshotLoop(args[1], Loop(args[2]));
  if (what == "check-scores") return CheckScores(args[1]);
  if (what == "check-settings") return CheckSettings(args[1]);
  if (what == "check-screenshot") return CheckScreenshot(args[1]);
  if (what == "watch-scores" && args.size() == 3) return WatchScores(args[1], Loop(args[2]));
  if (what == "clean") return Clean(args[1]);
  if (what == "fill-scores" && args.size() == 3) return FillScores(args[1], std::atol(args[2].c_str()));
  if (what == "load-scores" || what == "load-settings" || what == "load-image") return LoadFile(what, args[1]);
  std::fprintf(stderr, "unknown command %s\n", what.c_str());
  return 2;
}
