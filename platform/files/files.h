// Files and folders: whole-file reads and writes that never leave a file
// half-written, locks shared with other copies, listings and the log file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/file_result.h"

namespace plat {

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
// Reads a whole binary file into bytes. A file of more than maxBytes is
// refused before anything is read, so a reader never holds more than that.
FileResult ReadBytes(const std::string& path, size_t maxBytes, std::vector<unsigned char>& bytes);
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
// Marks the folder as in use by this process for the rest of its run (a
// shared advisory lock on the folder itself; a later call moves the mark).
// True when no other process had it marked: what the folder holds half-done
// then belongs to no running copy of the program.
bool MarkFolderInUse(const std::string& folder);
// Makes the folder (one level) unless it exists; true when it is there after.
bool MakeFolder(const std::string& path);
// The names of the folder's plain files that end in extension, in name
// order; empty when the folder cannot be read.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension);
// When the file last changed, in nanoseconds; 0 when it is not there.
// Development builds watch their asset sources by it.
int64_t FileChangeStamp(const std::string& path);
// Runs a program (args[0], by its path) with the arguments after it and
// waits for it to end: its exit status, or -1 when it could not be run.
int RunTool(const std::vector<std::string>& args);
// A file kept open for appending lines (the log), created anew, and held
// (an advisory lock) until it is closed. 0 when it cannot be created, or when
// another process holds it: it is then left as it is, and heldByAnother set.
int CreateTextFile(const std::string& path, bool* heldByAnother = nullptr);
void WriteTextLine(int file, const std::string& line);
void CloseTextFile(int file);

}  // namespace plat
