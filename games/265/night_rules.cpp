#include "night_rules.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Inclusive; drawn from the night's own sequence only, so the same seed and
// input give the same night everywhere.
int Roll(int low, int high) { return low + static_cast<int>(NightDice.Below(static_cast<uint64_t>(high - low + 1))); }

// How far into the night we are, 0 at dusk to 100 at dawn: the sky gets
// busier and the rocks more frequent as the night goes on.
int Lateness() { return NightFrame * 100 / kNightFrames; }

void MovePip(const PipInput& input) {
  const int speed = input.dash ? kDashSpeed : kWalkSpeed;
  const int move = (input.right ? speed : 0) - (input.left ? speed : 0);
  PipX = std::clamp(PipX + move, 0, kFieldWidth - kBoxSize);
  PipStep = move == 0 ? 0 : PipStep + 1;
  if (HurtTimer > 0) HurtTimer -= 1;
}

void MaybeDropSomething() {
  const int gap = 36 - 22 * Lateness() / 100;   // frames between fallers, on average
  if (Roll(1, gap) != 1) return;
  Faller f;
  f.x = Roll(0, kFieldWidth - kBoxSize);
  f.y = -kBoxSize;
  const int roll = Roll(1, 100);
  const int rockChance = 15 + 25 * Lateness() / 100;
  if (roll <= 8) {
    f.kind = FallerKind::Star;
    f.speedY = Roll(8, 10);
    f.speedX = Roll(0, 1) ? 3 : -3;
  } else if (roll <= 8 + rockChance) {
    f.kind = FallerKind::Rock;
    f.speedY = Roll(5, 8) + Lateness() / 40;
  } else {
    f.kind = FallerKind::Drop;
    f.speedY = Roll(4, 6) + Lateness() / 35;
  }
  Fallers.push_back(f);
}

// The pail is the top of Pip's box; a rock hurts anywhere on Pip.
bool InPail(const Faller& f) {
  return std::abs(f.x - PipX) < 44 && f.y + kBoxSize >= kPipY + 6 && f.y + kBoxSize <= kPipY + 30;
}
bool HitsPip(const Faller& f) {
  return std::abs(f.x - PipX) < 48 && f.y + kBoxSize >= kPipY + 10 && f.y < kPipY + kBoxSize - 8;
}

// Moves one faller; true when it is gone (caught, spent or landed).
bool FallOne(Faller& f, std::vector<NightEvent>& events) {
  f.y += f.speedY;
  f.x += f.speedX;
  if (f.x < 0 || f.x > kFieldWidth - kBoxSize) {
    f.speedX = -f.speedX;
    f.x = std::clamp(f.x, 0, kFieldWidth - kBoxSize);
  }
  const int cx = f.x + kBoxSize / 2, cy = f.y + kBoxSize / 2;
  if (f.kind == FallerKind::Rock) {
    if (HurtTimer == 0 && HitsPip(f)) {
      Hearts -= 1;
      HurtTimer = kHurtFrames;
      Chain = 0;
      events.push_back({EventKind::Hit, cx, cy, 0});
      return true;
    }
  } else if (InPail(f)) {
    const bool star = f.kind == FallerKind::Star;
    events.push_back({star ? EventKind::Star : EventKind::Catch, cx, cy,
                      CatchPoints(star ? kStarPoints : kDropPoints, Chain)});
    Chain += 1;
    BestChain = std::max(BestChain, Chain);
    (star ? StarsCaught : DropsCaught) += 1;
    return true;
  }
  if (f.y + kBoxSize < kGroundY + 16) return false;
  // A drop that reaches the grass breaks the chain; stars and rocks just land.
  if (f.kind == FallerKind::Drop) {
    Chain = 0;
    events.push_back({EventKind::Miss, cx, kGroundY, 0});
  }
  return true;
}
}  // namespace

int CatchPoints(int base, int chain) { return base * std::min(1 + chain / 10, 5); }

int NightBadges(int score) {
  int badges = 0;
  if (StarsCaught >= kStarBadgeCount) badges |= 1;
  if (NightState == NightEnd::Dawn && Hearts == kStartHearts) badges |= 2;
  if (BestChain >= kChainBadgeLength) badges |= 4;
  if (score >= kScoreBadgePoints) badges |= 8;
  return badges;
}

std::vector<NightEvent> StepNight(const PipInput& input) {
  std::vector<NightEvent> events;
  if (NightState != NightEnd::None) return events;
  NightFrame += 1;
  MovePip(input);
  MaybeDropSomething();
  std::erase_if(Fallers, [&](Faller& f) { return FallOne(f, events); });
  const int pipCentre = PipX + kBoxSize / 2;
  if (Hearts <= 0) {
    NightState = NightEnd::Lost;
    events.push_back({EventKind::Lost, pipCentre, kPipY, 0});
  } else if (NightFrame >= kNightFrames) {
    NightState = NightEnd::Dawn;
    events.push_back({EventKind::Dawn, pipCentre, kPipY, kDawnPointsPerHeart * Hearts});
  }
  return events;
}
