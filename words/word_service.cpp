/*
 * Loads the word list into one shared slot: ReadWordList reads at most kMaxFileBytes and has
 * WordList::Parse check them, LoadWords keeps the result, and Words lends it until UnloadWords or
 * the next load.
 */
#include "words/word_service.h"

#include <memory>

#include "platform/platform.h"

namespace words {

namespace {
std::unique_ptr<WordList> Loaded;
}

std::optional<WordList> ReadWordList(const std::string& path, std::string& reason) {
  std::vector<unsigned char> bytes;
  const plat::FileResult read = plat::ReadBytes(path, kMaxFileBytes, bytes);
  if (!read) {
    reason = read.missing ? "it is missing" : read.reason;
    return std::nullopt;
  }
  return WordList::Parse(std::move(bytes), reason);
}

bool LoadWords(const std::string& path, std::string& reason) {
  // Emptied before reading, so a failed load leaves no earlier list behind.
  Loaded.reset();
  std::optional<WordList> list = ReadWordList(path, reason);
  if (!list) return false;
  Loaded = std::make_unique<WordList>(std::move(*list));
  return true;
}

const WordList* Words() { return Loaded.get(); }

void UnloadWords() { Loaded.reset(); }

}  // namespace words
