/*
 * Holds the round's shared values and their starting state. StartRound resets every one of them,
 * along with the framework's score, badges and best values. MakeGameTables hosts the game and
 * opens a round with seed 1.
 */
#include "round_state.h"

#include "game.h"
#include "round_rules.h"

RoundEnd RoundState = RoundEnd::None;
int RoundFrame = 0;
uint64_t RoundSeed = 1;
RandomSequence RoundDice;
std::vector<RackLetter> Rack;
std::vector<int> Spelling;
std::string Source;
int NextArrival = 0;
std::set<std::string> WordsMade;
std::string BestWord;
int LettersLost = 0;
std::string LastWord;
int LastWordPoints = 0;
int LastWordFrame = -1;
char Missing = 0;
int MissingFrame = -1;

void MakeGameTables() {
  HostGame(DescribeGame());
  CurrentGameMode = 0;
  CurrentLevel = 0;
  CurrentGameFlags = 0;
  StartRound(1);
}

void StartRound(uint64_t seed) {
  CurrentScore = 0;
  CurrentBadges = 0;
  CurrentBest.assign(31, 0);
  RoundState = RoundEnd::None;
  RoundFrame = 0;
  RoundSeed = seed;
  RoundDice = RandomSequence(seed);
  Rack.clear();
  Spelling.clear();
  Source.clear();
  // Zero makes the first frame past frame 0 reach the arrival branch and set the schedule.
  NextArrival = 0;
  WordsMade.clear();
  BestWord.clear();
  LettersLost = 0;
  LastWord.clear();
  LastWordPoints = 0;
  LastWordFrame = -1;
  Missing = 0;
  MissingFrame = -1;
}

std::string SpelledWord() {
  std::string word;
  // Reads letters through Spelling, so every slot in it must still be on the rack.
  for (int slot : Spelling) word += Rack[slot].letter;
  return word;
}
