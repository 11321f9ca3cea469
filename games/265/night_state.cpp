/*
 * Defines the state declared in night_state.h and its two resets. StartNight clears the
 * framework's score values, then hands over to StartNightRules, which resets only the night's own
 * values and reseeds the dice. MakeGameTables registers the game, then starts a night seeded 1, so
 * every value is set before play.
 */
#include "night_state.h"

#include "game.h"
#include "night_rules.h"

int GameSprites = 0;

NightEnd NightState = NightEnd::None;
int NightFrame = 0;
int Hearts = kStartHearts;
int PipX = 0;
int PipStep = 0;
int HurtTimer = 0;
int Chain = 0;
int DropsCaught = 0, StarsCaught = 0, BestChain = 0;
std::vector<Faller> Fallers;
RandomSequence NightDice;
uint64_t NightSeed = 0;
std::vector<uint32_t> NightInputs;

void MakeGameTables() {
  HostGame(DescribeGame());
  CurrentGameMode = 0;
  CurrentLevel = 0;
  CurrentGameFlags = 0;
  StartNight(1);
}

void StartNight(uint64_t seed) {
  CurrentScore = 0;
  CurrentBadges = 0;
  // Sized 31 so that index 30 exists.
  CurrentBest.assign(31, 0);
  StartNightRules(seed);
}

void StartNightRules(uint64_t seed) {
  NightState = NightEnd::None;
  NightFrame = 0;
  Hearts = kStartHearts;
  PipX = (kFieldWidth - kBoxSize) / 2;
  PipStep = 0;
  HurtTimer = 0;
  Chain = 0;
  DropsCaught = StarsCaught = BestChain = 0;
  Fallers.clear();
  NightSeed = seed;
  // A night started again from the same seed throws the same sky.
  NightDice = RandomSequence(seed);
  NightInputs.clear();
}
