/*
 * Turns a night into a stored run and plays stored runs back headless. Live play records each
 * frame's input as a three-bit mask, and RecordedNight adds the seed and hearts as notes.
 * ResimulateSlice steps a run from its seed a slice at a time, swapping the check's night values
 * in and the live ones back out, and ResimulateStoredRun calls it until the check is done.
 */
#include "night_replay.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game.h"

namespace {
// Every value a headless night reads or writes, so a check's slices and the
// live game (or a replay on screen) never see each other's.
struct NightValues {
  // Each field copies its global when the struct is built, so constructing one snapshots the night
  // as it stands at that moment.
  NightEnd state = NightState;
  int frame = NightFrame, hearts = Hearts, pipX = PipX, pipStep = PipStep, hurt = HurtTimer, chain = Chain;
  int drops = DropsCaught, stars = StarsCaught, bestChain = BestChain;
  std::vector<Faller> fallers = Fallers;
  RandomSequence dice = NightDice;
  uint64_t seed = NightSeed;
  std::vector<uint32_t> inputs = NightInputs;
  long long score = 0;   // the check's own sum; the live score is the framework's
  void Restore() const {
    NightState = state, NightFrame = frame, Hearts = hearts, PipX = pipX, PipStep = pipStep;
    HurtTimer = hurt, Chain = chain, DropsCaught = drops, StarsCaught = stars, BestChain = bestChain;
    Fallers = fallers, NightDice = dice, NightSeed = seed, NightInputs = inputs;
  }
};
}  // namespace

// Bit 0 is left, bit 1 right and bit 2 dash: left and dash held give 5.
uint32_t InputMask(const PipInput& input) {
  return (input.left ? 1u : 0u) | (input.right ? 2u : 0u) | (input.dash ? 4u : 0u);
}

PipInput InputOfMask(uint32_t mask) {
  PipInput input;
  input.left = mask & 1u;
  input.right = mask & 2u;
  input.dash = mask & 4u;
  return input;
}

// Frames past MaxScriptFrames are dropped, so the stored run stops there.
void RecordNightInput(const PipInput& input) {
  if (NightInputs.size() < MaxScriptFrames) NightInputs.push_back(InputMask(input));
}

InputScript RecordedNight() {
  InputScript run;
  run.frames = NightInputs;
  SetScriptNote(run, "Seed", std::to_string(NightSeed));
  SetScriptNote(run, "Reached", "0");
  SetScriptNote(run, "Lives", std::to_string(Hearts));
  return run;
}

bool SeedOfRun(const InputScript& run, uint64_t& seed) {
  const std::string text = ScriptNote(run, "Seed");
  // Digits only, at most 20: an empty note, a sign or a space fails here.
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  try {
    seed = std::stoull(text);
  } catch (...) {
    return false;   // more than 64 bits
  }
  return true;
}

std::string NightStart(const InputScript& run) {
  uint64_t seed = 0;
  return SeedOfRun(run, seed) ? "seed " + std::to_string(seed) : "no seed";
}

int EventPoints(const std::vector<NightEvent>& events) {
  int points = 0;
  for (const NightEvent& e : events)
    if (e.kind == EventKind::Catch || e.kind == EventKind::Star || e.kind == EventKind::Dawn) points += e.points;
  return points;
}

void ResimulateSlice(RunCheck& check, size_t frames) {
  if (check.done) return;
  uint64_t seed = 0;
  // An unreadable seed ends the check without a result, so ResimulateStoredRun returns false.
  if (!SeedOfRun(check.run, seed)) {
    check.done = true;
    check.ran = false;
    check.state.reset();
    return;
  }
  // Snapshot of the live night, put back at the end whatever this slice did.
  const NightValues live;
  long long score = 0;
  if (check.state) {
    const auto* kept = static_cast<const NightValues*>(check.state.get());
    kept->Restore();
    score = kept->score;
  } else {
    StartNightRules(seed);
  }
  // Clamped to the frames left: with 1000 frames, 970 stepped and 97 asked, end is 1000.
  const size_t end = check.stepped + std::min(frames, check.run.frames.size() - check.stepped);
  for (; check.stepped < end && NightState == NightEnd::None; ++check.stepped)
    score += EventPoints(StepNight(InputOfMask(check.run.frames[check.stepped])));
  // Done once the rules end the night or the inputs run out; a run that stops early reports state
  // None.
  if (NightState != NightEnd::None || check.stepped == check.run.frames.size()) {
    check.outcome.score = score;
    check.outcome.level = 0;
    check.outcome.lives = Hearts;
    check.outcome.state = static_cast<int>(NightState);
    check.done = check.ran = true;
    check.state.reset();
  } else {
    // Taken after stepping, so the next slice resumes from here.
    auto kept = std::make_shared<NightValues>();
    kept->score = score;
    check.state = kept;
  }
  live.Restore();
}

bool ResimulateStoredRun(const InputScript& run, RunOutcome& outcome) {
  RunCheck check;
  check.run = run;
  while (!check.done) ResimulateSlice(check, MaxScriptFrames);
  outcome = check.outcome;
  return check.ran;
}
