// The log "Debug.txt": one entry per line, no time stamps. Top-level steps at
// the left margin, details after one tab, empty lines between groups.
#pragma once

#include <string>

// Creates the log anew at path, and holds it while it is open. Where another
// copy of the program holds that file, its log is left alone: this copy logs
// to the first free one of "<name> 2<ext>", "<name> 3<ext>", ... (up to 9),
// whose first line says so. When none can be created, DebugLog writes nothing.
void OpenDebugLog(const std::string& path);
// Appends one line (its characters as single bytes, then CR LF).
void DebugLog(const std::string& text);
void CloseDebugLog();
// True while a log is open to write to.
bool DebugLogOpen();
