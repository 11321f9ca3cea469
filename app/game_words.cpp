/*
 * Loads the word list at start-up and keeps two texts: the notice shown once after the display
 * set-up, and the reason the title refuses to start. Both stay empty when the list loads or the
 * game uses no words.
 */
#include "app/game_words.h"

#include "display/notices.h"
#include "util/debug_log.h"
#include "util/game_identity.h"
#include "words/word_service.h"

namespace {
std::string CannotStart;
std::string Notice;
}  // namespace

void LoadGameWords() {
  CannotStart.clear();
  Notice.clear();
  words::UnloadWords();
  if (!GameUsesWords) return;
  std::string reason;
  if (words::LoadWords(FilesFolder() + "Common/words.dat", reason)) return;
  DebugLog("\tCommon/words.dat cannot be used, " + reason + ": the game cannot start");
  // Any failure other than a missing file is reported as a damaged list.
  const bool missing = reason == "it is missing";
  Notice = missing ? "Word List Missing" : "Word List Damaged";
  CannotStart = missing ? "Cannot Start: Word List Missing" : "Cannot Start: Word List Damaged";
}

void NoticeGameWords() {
  if (!Notice.empty()) ShowNotice(Notice);
}

const std::string& GameCannotStart() { return CannotStart; }
