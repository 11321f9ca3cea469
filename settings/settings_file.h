// "Setup.ini": the settings and control bindings, kept in Files/ beside the
// program and shared by every game of the series. The reader is forgiving
// (keys in any case, blanks around "=", unknown lines ignored); the writer
// writes the whole file anew.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings/settings.h"

// A sane file is a few kilobytes; one past this is refused whole. Reading is
// streamed, so the cap bounds the time taken, not the memory.
constexpr size_t kMaxSettingsFileBytes = size_t{16} << 20;
// A file may ask for more than the panel's 100 percent (the panel snaps such
// a value to 100 once it opens); past four times full volume, the loudest the
// mixer's gain reaches with both volumes there, a value is damage.
constexpr int kMaxVolume = 400;

// ---- whole run
// The platform's audio driver names, read once by ReadSettings; the
// AudioDriverIndex setting counts in this list.
extern std::vector<std::string> AudioDriverNames;
// Set when ReadSettings could not read the file that is there (too large,
// unreadable): it is then never written over, so what it holds stays.
extern bool SettingsFileRefused;
// Settings and KeyBindings as this copy last read or saved them: a field
// that still holds its value here is not this copy's change, and a save
// keeps what another copy wrote for it.
extern SettingsRecord SettingsAtLastSave;
extern std::vector<int> KeyBindingsAtLastSave;

// Resets Settings, reads the driver list and the file when there is one,
// chooses the audio driver and hands it to the platform. Logs its steps, and
// a file it refuses with the reason.
void ReadSettings();
// Writes the file through a temporary file of its own, so a failed write
// keeps the old one. Copies of the program share the file: under its lock
// ("Setup.ini.lock") the file is read again, and each field (each binding)
// is written as this copy has it where this copy changed it since its last
// read or save, else as the file has it, so a copy that changed nothing
// keeps what another wrote. A file that can no longer be read is not written
// over. A failure is logged with the file and the reason, and returned for
// the caller to show.
plat::FileResult WriteSettings();

// Where ReadSettings and WriteSettings keep the file.
std::string SettingsFilePath();

// ---- the steps, usable without a running platform
// Applies one line of the file to Settings and KeyBindings, logging what the
// user turned on. Sets driverNamed when the line names an audio driver, even
// one that is not in driverNames.
void ApplySettingsLine(const std::string& line, const std::vector<std::string>& driverNames,
                       bool& driverNamed);
// Applies the file's lines in order (later lines override earlier ones),
// then, when none named an audio driver, picks one with ChooseAudioDriver.
// A log line that many lines repeat is logged once, with the count.
void ApplySettingsLines(const std::vector<std::string>& lines,
                        const std::vector<std::string>& driverNames);
// The same for the file at path, streamed: no more than a line is held.
// Changes nothing when the file cannot be read or is over
// kMaxSettingsFileBytes; the result says why.
plat::FileResult ReadSettingsFile(const std::string& path, const std::vector<std::string>& driverNames);
// The driver to use when the file names none: the last whose name begins
// with "DIRECT", else the first beginning with "OPENAL" or "FREE" (any case),
// else 0.
int ChooseAudioDriver(const std::vector<std::string>& names);
// The file's lines, without line ends, from Settings, KeyBindings and the names.
std::vector<std::string> SettingsFileLines(const std::vector<std::string>& driverNames);
// The same from the given record and bindings.
std::vector<std::string> SettingsFileLines(const SettingsRecord& settings, const std::vector<int>& keys,
                                           const std::vector<std::string>& driverNames);
// What the file at path holds, read onto the defaults, into settings and
// keys, leaving Settings and KeyBindings as they are; nothing is logged.
plat::FileResult ReadSettingsOnly(const std::string& path, const std::vector<std::string>& driverNames,
                                  SettingsRecord& settings, std::vector<int>& keys);
// Lays this copy's changes (Settings and KeyBindings where they differ from
// base and baseKeys) over theirs and theirKeys, field by field; a size
// (Width and Height) counts as one field.
void MergeSettings(const SettingsRecord& base, const std::vector<int>& baseKeys, SettingsRecord& theirs,
                   std::vector<int>& theirKeys);
// Writes SettingsFileLines to path, each line ended by CR LF.
plat::FileResult WriteSettingsFile(const std::string& path, const std::vector<std::string>& driverNames);
// The absolute value of the decimal integer at the start of text (after any
// blanks, with an optional sign); 0 when there is none. Saturates at
// 2147483647, so any run of digits gives a defined result. The volumes are
// further held to kMaxVolume.
int ReadSettingsNumber(const std::string& text);
