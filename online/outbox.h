// Records waiting to go to the score server: one file per record in
// "outbox/" beside the score file, written whole or not at all before the
// first try, and removed only once the server has answered for it, so a
// record survives a server that cannot be reached, a killed program and a
// restart, and goes at the next chance. The server takes the same record
// sent twice as already there, so a record answered but not yet removed
// (killed in between) counts once.
#pragma once

#include <string>
#include <vector>

#include "online/wire.h"

inline const std::string OutboxFolderName = "outbox/";

// Keeps the submission as "outbox/<timestamp>.send" (a later second when
// that name is taken); false when it could not be written (logged).
bool KeepInOutbox(const Submission& submission);
// The files waiting, oldest record first (their names, relative to the
// game's folder).
std::vector<std::string> OutboxFiles();
// Reads a waiting file; false when it does not read (damaged: it is never sent).
bool ReadOutboxFile(const std::string& file, Submission& submission);
// The file's record is answered for: it goes.
void RemoveFromOutbox(const std::string& file);
