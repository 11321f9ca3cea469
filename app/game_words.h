// The word list of a game that plays with words (GameDescription::usesWords):
// loaded once at start-up, and what the title says when it cannot be.
#pragma once

#include <string>

// Start-up: loads Files/Common/words.dat when the game asks for it. A missing
// or damaged list is refused: one log line says why, and the game cannot
// start. Nothing for a game that uses no words.
void LoadGameWords();
// After the display set-up (a notice made sooner would expire in its
// self-test): the notice of a list that could not be loaded, if any.
void NoticeGameWords();
// Why the game cannot start, as the title shows it ("" when it can).
const std::string& GameCannotStart();
