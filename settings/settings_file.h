// "Setup.ini": the settings and control bindings, kept in Files/ beside the
// program and shared by every game of the series. The reader is forgiving
// (keys in any case, blanks around "=", unknown lines ignored); the writer
// writes the whole file anew.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"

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

// Resets Settings, reads the driver list and the file when there is one,
// chooses the audio driver and hands it to the platform. Logs its steps, and
// a file it refuses with the reason.
void ReadSettings();
// Writes the file from Settings and KeyBindings through a temporary file of
// its own, so a failed write keeps the old one and two copies of the program
// writing at once leave one whole file (the last writer's). A failure is
// logged with the file and the reason, and returned for the caller to show.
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
// Writes SettingsFileLines to path, each line ended by CR LF.
plat::FileResult WriteSettingsFile(const std::string& path, const std::vector<std::string>& driverNames);
// The absolute value of the decimal integer at the start of text (after any
// blanks, with an optional sign); 0 when there is none. Saturates at
// 2147483647, so any run of digits gives a defined result. The volumes are
// further held to kMaxVolume.
int ReadSettingsNumber(const std::string& text);
