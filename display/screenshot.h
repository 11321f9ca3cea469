// F11: the current frame saved as a PNG file in Files/, named after the game
// and the moment.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

// Saves the back buffer as it stands (the frame being ended) at compression
// level 9, logs the steps and queues a notice saying whether it was saved.
// The current folder is the game's folder afterwards.
void TakeScreenshot();

// The text without the characters a file name cannot safely hold:
// # ' , ` . \ / : | * ? and the double quote, removed rather than replaced.
std::string SafeFileName(const std::string& text);

// The name itself when no file has it, else the first free one of
// "name 2.png", "name 3.png", ...; in the current folder. name has no extension.
std::string FreeScreenshotName(const std::string& name);
// The same for any extension (".gif" for the clips).
std::string FreeFileName(const std::string& name, const std::string& extension);
// Saves under FreeFileName's name through save, which must only ever make a
// new file (failing with exists set where one is there): a name another copy
// of the program takes between the look and the save stays that copy's, and
// the next free name is tried. file is the name saved under, or last tried.
using NewFileSave = std::function<plat::FileResult(const std::string& file)>;
plat::FileResult SaveUnderFreeName(const std::string& name, const std::string& extension, const NewFileSave& save,
                                   std::string& file);
// The captured picture stays on screen with "Saving <what>" while the file is written.
void ShowSavingMessage(const std::string& what);
