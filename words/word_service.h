// The framework's word service: the list in Files/Common/words.dat, loaded
// once at start-up for a game whose description asks for it.
#pragma once

#include <string>

#include "words/word_list.h"

namespace words {

// The most a words.dat may hold: far above the list shipped, it bounds what a
// wrong file can make the program read.
constexpr size_t kMaxFileBytes = size_t{16} << 20;

// Reads and checks the list at path. A missing or damaged file is refused
// (false) and leaves no list; reason then says why, for the log and notice.
bool LoadWords(const std::string& path, std::string& reason);
// The list loaded, or null when none is.
const WordList* Words();
void UnloadWords();

// Reads a list from a file without keeping it (the words tool, the tests).
std::optional<WordList> ReadWordList(const std::string& path, std::string& reason);

}  // namespace words
