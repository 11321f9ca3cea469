/*
 * Reads and writes the settings file, one "key = value" line at a time. Keys match in any case and
 * are applied to the global Settings and KeyBindings, and the writer rebuilds every line from a
 * record. ReadSettings runs first: it resets to defaults, fills AudioDriverNames, streams the file
 * through ApplyLine, picks a driver when no line named one, and snapshots SettingsAtLastSave and
 * KeyBindingsAtLastSave. WriteSettings later takes the file's lock and rereads the file onto
 * defaults with ReadSettingsOnly. It then lays over it only the fields changed since that snapshot
 * and replaces the file. SettingsFileRefused, once set at start, blocks every later write.
 */
#include "settings/settings_file.h"

#include <climits>
#include <cstddef>
#include <utility>

#include "util/debug_log.h"
#include "platform/platform.h"
#include "settings/controls.h"
#include "settings/settings.h"
#include "util/fields.h"

std::vector<std::string> AudioDriverNames;
bool SettingsFileRefused = false;
SettingsRecord SettingsAtLastSave;
std::vector<int> KeyBindingsAtLastSave;

namespace {

// What reading a file would log, each text once with how often it came, so a
// file of ten thousand "ESS" lines logs one line.
struct ReadingLog {
  // Distinct texts in the order first seen, each with its count; the search is linear, as a file
  // raises only a handful of distinct texts.
  std::vector<std::pair<std::string, int>> entries;
  void Add(const std::string& text) {
    for (auto& entry : entries)
      if (entry.first == text) {
        ++entry.second;
        return;
      }
    entries.emplace_back(text, 1);
  }
  void Write() const {
    // A count of one logs the text bare; three "ESS" lines log the slow-system text once, followed
    // by " (3 times)".
    for (const auto& [text, count] : entries)
      DebugLog(count == 1 ? text : text + " (" + std::to_string(count) + " times)");
  }
};

// ReadSettingsNumber never returns a negative, so only the top needs holding: "900" gives 400, and
// "-20" gives 20.
int ReadVolume(const std::string& text) {
  const int value = ReadSettingsNumber(text);
  return value > kMaxVolume ? kMaxVolume : value;
}

// Only ASCII letters change: the keys and keywords compared against are ASCII.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool BeginsWith(const std::string& text, const std::string& prefix) {
  // A text shorter than the prefix compares unequal, so "DIR" does not begin with "DIRECT".
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string DriverName(const std::vector<std::string>& names, int index) {
  // Any index outside the list, including any index into an empty list, gives "", which the writer
  // writes as a bare "AudioDriver = " and ReadSettings takes as no driver to set.
  if (index < 0 || index >= static_cast<int>(names.size())) return "";
  return names[static_cast<size_t>(index)];
}

}  // namespace

int ReadSettingsNumber(const std::string& text) {
  // Every byte up to 32 counts as blank. A sign is skipped but not applied, so " -12px" gives 12
  // and "abc" gives 0.
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > INT_MAX) magnitude = INT_MAX;  // saturate: keeps a long run of digits defined
  }
  // magnitude never exceeds INT_MAX here, so the cast keeps its value.
  return static_cast<int>(magnitude);
}

namespace {
void ApplyLine(const std::string& line, const std::vector<std::string>& driverNames, bool& driverNamed,
               ReadingLog& log) {
  // A key matching none of the branches below changes nothing.
  const std::string key = Upper(Trim(GetField(line, "=", 1)));
  // Field 2 of a line without "=" is the whole line, so "ESS" alone still counts.
  const std::string value = Trim(GetField(line, "=", 2));

  if (key == "AUDIODRIVER") {
    // Set even when no name matches, so an unknown name keeps AudioDriverIndex as it was and
    // ChooseAudioDriver is not run. The match is exact and case-sensitive, and with duplicate
    // names the last one wins.
    driverNamed = true;
    for (size_t i = 0; i < driverNames.size(); ++i)
      if (driverNames[i] == value) Settings.AudioDriverIndex = static_cast<int>(i);
  } else if (key == "FULLSCREEN") {
    // Only turns the flag on: "False" leaves the default 0.
    const std::string word = Upper(value);
    if (word == "TRUE" || word == "ON") {
      Settings.Fullscreen = 1;
      log.Add("\tSetting to Fullscreen");
    }
  } else if (key == "GFX ENGINE" || key == "GFXENGINE") {
    // "OpenGL" or any other word leaves GfxEngine as it was, which the writer relies on when it
    // writes "OpenGL" for 0.
    const std::string word = Upper(value);
    if (word == "DX9") {
      Settings.GfxEngine = 1;
      log.Add("\tDirectX 9 Mode");
    } else if (word == "DX7") {
      Settings.GfxEngine = 2;
      log.Add("\tDirectX 7 Mode");
    }
  } else if (key == "WIDTH") {
    // No range check: "-640" reads as 640.
    Settings.Width = ReadSettingsNumber(value);
  } else if (key == "HEIGHT") {
    Settings.Height = ReadSettingsNumber(value);
  } else if (key == "MASTER") {
    Settings.MasterVolume = ReadVolume(value);
  } else if (key == "SOUND") {
    Settings.SoundVolume = ReadVolume(value);
  } else if (key == "MUSIC") {
    Settings.MusicVolume = ReadVolume(value);
  } else if (key == "ESS") {
    // Any value, 0 included: the line's presence is the switch.
    Settings.SlowSystem = 1;
    log.Add("\tAssuming Emergency Slow System values.");
  } else if (key == "KEY") {
    // "Key=12,57" binds index 12 to code 57. Indexes past 99 or past the table's size are dropped.
    const int index = ReadSettingsNumber(GetField(value, ",", 1));
    const int code = ReadSettingsNumber(GetField(value, ",", 2));
    if (index <= 99 && index < static_cast<int>(KeyBindings.size()))
      KeyBindings[static_cast<size_t>(index)] = code;
  }
}
}  // namespace

void ApplySettingsLine(const std::string& line, const std::vector<std::string>& driverNames,
                       bool& driverNamed) {
  // A fresh log per call, so repeats across separate calls are not merged; no driver is chosen
  // here.
  ReadingLog log;
  ApplyLine(line, driverNames, driverNamed, log);
  log.Write();
}

void ApplySettingsLines(const std::vector<std::string>& lines,
                        const std::vector<std::string>& driverNames) {
  bool driverNamed = false;
  ReadingLog log;
  for (const std::string& line : lines) ApplyLine(line, driverNames, driverNamed, log);
  log.Write();
  if (!driverNamed) Settings.AudioDriverIndex = ChooseAudioDriver(driverNames);
}

namespace {
plat::FileResult ReadFileInto(const std::string& path, const std::vector<std::string>& driverNames, bool logged) {
  // ApplyLine changes the globals line by line, so a read that fails part-way (over the size cap,
  // say) must undo what it applied.
  const SettingsRecord settingsBefore = Settings;
  const std::vector<int> keysBefore = KeyBindings;
  bool driverNamed = false;
  ReadingLog log;
  plat::FileResult read = plat::ReadLines(path, kMaxSettingsFileBytes, [&](const std::string& line) {
    ApplyLine(line, driverNames, driverNamed, log);
  });
  if (!read) {
    Settings = settingsBefore;
    KeyBindings = keysBefore;
    return read;
  }
  // ReadSettingsOnly passes false, so the reread under the lock logs nothing.
  if (logged) log.Write();
  if (!driverNamed) Settings.AudioDriverIndex = ChooseAudioDriver(driverNames);
  return read;
}
}  // namespace

plat::FileResult ReadSettingsFile(const std::string& path, const std::vector<std::string>& driverNames) {
  return ReadFileInto(path, driverNames, true);
}

int ChooseAudioDriver(const std::vector<std::string>& names) {
  // Example: {"alsa", "openal", "free", "direct a", "direct b"} picks 1 at "openal", passes over
  // "free", then takes 3 and finally 4. An empty list gives 0.
  int chosen = 0;
  bool preferred = false;  // an "OPENAL" or "FREE" name has been taken
  bool direct = false;     // a "DIRECT" name has been taken; it outranks the others
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string name = Upper(names[i]);
    if (BeginsWith(name, "DIRECT")) {
      chosen = static_cast<int>(i);
      direct = true;
    } else if (!direct && !preferred && (BeginsWith(name, "OPENAL") || BeginsWith(name, "FREE"))) {
      chosen = static_cast<int>(i);
      preferred = true;
    }
  }
  return chosen;
}

std::vector<std::string> SettingsFileLines(const std::vector<std::string>& driverNames) {
  return SettingsFileLines(Settings, KeyBindings, driverNames);
}

std::vector<std::string> SettingsFileLines(const SettingsRecord& settings, const std::vector<int>& keys,
                                           const std::vector<std::string>& driverNames) {
  std::vector<std::string> lines;
  lines.push_back("[Graphics]");
  // Values other than 0 and 1 write no line, and the reader then keeps its default 0.
  if (settings.Fullscreen == 0) lines.push_back("Fullscreen = False");
  if (settings.Fullscreen == 1) lines.push_back("Fullscreen = True");
  static const char* const engines[] = {"OpenGL", "DX9", "DX7"};
  if (settings.GfxEngine >= 0 && settings.GfxEngine <= 2)
    lines.push_back(std::string("GFX Engine = ") + engines[settings.GfxEngine]);
  lines.push_back("Width=" + std::to_string(settings.Width));
  lines.push_back("Height=" + std::to_string(settings.Height));
  // Written only for 1, since the reader turns the flag on for any value, 0 included.
  if (settings.SlowSystem == 1)
    lines.push_back(
        "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..");
  lines.push_back("");
  lines.push_back("[Audio]");
  lines.push_back("Master = " + std::to_string(settings.MasterVolume));
  lines.push_back("Sound = " + std::to_string(settings.SoundVolume));
  lines.push_back("Music = " + std::to_string(settings.MusicVolume));
  // With an unknown index the name is empty; reading it back marks a driver as named, so the index
  // stays at the default.
  lines.push_back("AudioDriver = " + DriverName(driverNames, settings.AudioDriverIndex));
  for (const std::string& name : driverNames) lines.push_back("; AudioDriver = " + name);
  lines.push_back("");
  lines.push_back("[Controls]");
  // A default binding the user cleared is written as code 0; left out, the
  // reader would bring the default back at the next start.
  for (size_t i = 0; i < 100 && i < keys.size(); ++i) {
    const int code = keys[i];
    // Example: a binding with default 40 cleared to 0 writes "Key=5,0", while a 0 whose default is
    // also 0 is left out.
    const bool clearedDefault = code == 0 && DefaultKeyBinding(static_cast<int>(i)) > 0;
    if (code > 0 || clearedDefault)
      lines.push_back("Key=" + std::to_string(i) + "," + std::to_string(code));
  }
  return lines;
}

plat::FileResult WriteSettingsFile(const std::string& path, const std::vector<std::string>& driverNames) {
  // Writes without the lock or the merge; WriteSettings goes through WriteMerged instead.
  return plat::WriteLinesAtomic(path, SettingsFileLines(driverNames));
}

plat::FileResult ReadSettingsOnly(const std::string& path, const std::vector<std::string>& driverNames,
                                  SettingsRecord& settings, std::vector<int>& keys) {
  // ApplyLine writes only to the globals, so they are borrowed: saved, reset to defaults, read
  // into, copied out, then restored. On a failed read the copies hold the defaults.
  const SettingsRecord ours = Settings;
  const std::vector<int> ourKeys = KeyBindings;
  MakeSettings();
  MakeKeyBindings();
  const plat::FileResult read = ReadFileInto(path, driverNames, false);
  settings = Settings;
  keys = KeyBindings;
  Settings = ours;
  KeyBindings = ourKeys;
  return read;
}

void MergeSettings(const SettingsRecord& base, const std::vector<int>& baseKeys, SettingsRecord& theirs,
                   std::vector<int>& theirKeys) {
  // Example: base Master 50, this copy 80, file 30 gives 80; had this copy kept 50, the file's 30
  // stays.
  const auto take = [](int ours, int before, int& theirs) {
    if (ours != before) theirs = ours;
  };
  take(Settings.Fullscreen, base.Fullscreen, theirs.Fullscreen);
  take(Settings.GfxEngine, base.GfxEngine, theirs.GfxEngine);
  // A size is one choice: either half changed takes both.
  if (Settings.Width != base.Width || Settings.Height != base.Height) {
    theirs.Width = Settings.Width;
    theirs.Height = Settings.Height;
  }
  take(Settings.SlowSystem, base.SlowSystem, theirs.SlowSystem);
  take(Settings.MasterVolume, base.MasterVolume, theirs.MasterVolume);
  take(Settings.SoundVolume, base.SoundVolume, theirs.SoundVolume);
  take(Settings.MusicVolume, base.MusicVolume, theirs.MusicVolume);
  take(Settings.AudioDriverIndex, base.AudioDriverIndex, theirs.AudioDriverIndex);
  // Not saved: this copy's own.
  theirs.Widescreen = Settings.Widescreen;
  theirs.ResolutionIndex = Settings.ResolutionIndex;
  // Grown with zeros so every binding index can be written; an index beyond baseKeys counts as 0
  // in the base.
  if (theirKeys.size() < KeyBindings.size()) theirKeys.resize(KeyBindings.size(), 0);
  for (size_t i = 0; i < KeyBindings.size(); ++i) {
    take(KeyBindings[i], i < baseKeys.size() ? baseKeys[i] : 0, theirKeys[i]);
  }
}

std::string SettingsFilePath() { return plat::ProgramFolder() + "Files/Setup.ini"; }

void ReadSettings() {
  MakeSettings();
  AudioDriverNames.clear();
  const int drivers = plat::CountAudioDrivers();
  for (int i = 0; i < drivers; ++i) AudioDriverNames.push_back(plat::AudioDriverName(i));

  SettingsFileRefused = false;
  const std::string path = SettingsFilePath();
  // Set only when ReadSettingsFile succeeded, having already chosen a driver if no line named one.
  bool driverChosen = false;
  // No file: the defaults stand, and nothing is said.
  if (plat::FileExists(path)) {
    DebugLog("\tReading Setup File");
    const plat::FileResult read = ReadSettingsFile(path, AudioDriverNames);
    driverChosen = read.ok;
    // A file gone between FileExists and the read is not refused; a later save may create it.
    if (!read && !read.missing) {
      SettingsFileRefused = true;
      DebugLog("\tSetup File Not Read : " + path + " : " + read.reason + " (it will not be written over)");
    }
    if (read.skippedLines > 0)
      DebugLog("\tSetup File : " + std::to_string(read.skippedLines) + " overlong lines left out");
  }
  if (!driverChosen) Settings.AudioDriverIndex = ChooseAudioDriver(AudioDriverNames);
  // The baseline MergeSettings compares against: nothing counts as this copy's change yet.
  SettingsAtLastSave = Settings;
  KeyBindingsAtLastSave = KeyBindings;

  DebugLog("Setting Audio Driver");
  const std::string driver = DriverName(AudioDriverNames, Settings.AudioDriverIndex);
  // An OpenAL driver is only worth asking for when its library is there.
  if (!driver.empty() && (!BeginsWith(Upper(driver), "OPENAL") || plat::OpenALAvailable()))
    plat::SetAudioDriver(driver);
  DebugLog("Set Audio Driver");
  DebugLog("");

  DebugLog("\tRequested Resolution : " + std::to_string(Settings.Width) + "x" +
           std::to_string(Settings.Height));
  DebugLog("\tSetup Loaded");
  DebugLog("");
}

namespace {
// Under the file's lock: what the file holds now, with what this copy
// changed since its last read or save laid over it.
plat::FileResult WriteMerged(const std::string& path) {
  int lock = 0;
  // Held across the reread and the write, so another copy cannot save in between.
  plat::FileResult written = plat::LockFile(path, lock);
  if (!written) return written;
  SettingsRecord merged;
  std::vector<int> mergedKeys;
  const plat::FileResult read = ReadSettingsOnly(path, AudioDriverNames, merged, mergedKeys);
  if (read) {
    MergeSettings(SettingsAtLastSave, KeyBindingsAtLastSave, merged, mergedKeys);
  } else {
    // Reached when the file is missing, in which case this copy's values are written whole, or
    // when it cannot be read, in which case nothing is written.
    merged = Settings;
    mergedKeys = KeyBindings;
  }
  if (!read && !read.missing) {
    written = read;
    written.reason = "not written over, as it cannot be read: " + read.reason;
  } else {
    written = plat::WriteLinesAtomic(path, SettingsFileLines(merged, mergedKeys, AudioDriverNames));
  }
  plat::UnlockFile(lock);
  // Only a successful write moves the baseline, so changes from a failed save still count as this
  // copy's at the next try.
  if (written) {
    SettingsAtLastSave = Settings;
    KeyBindingsAtLastSave = KeyBindings;
  }
  return written;
}
}  // namespace

plat::FileResult WriteSettings() {
  const std::string path = SettingsFilePath();
  plat::FileResult written;
  // Set at start-up and never cleared, so every save of the run is refused.
  if (SettingsFileRefused)
    written.reason = "not written over: it could not be read at start-up";
  else
    written = WriteMerged(path);
  if (!written) DebugLog("\tSettings Not Saved : " + path + " : " + written.reason);
  return written;
}
