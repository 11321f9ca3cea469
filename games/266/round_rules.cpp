/*
 * Steps one round a frame at a time over the shared state in round_state.h. Each step takes the
 * pressed letters from the rack in alphabet order, then applies Backspace, then sends the word.
 * After that it ages the rack, advances the clock and may bring a letter. Letters come off the
 * back of Source, a list word shuffled with RoundDice, so the rack holds a word's makings. Send
 * judges length first, then repeats, then the list. A scoring word's slots leave the rack; any
 * other send gives its letters back.
 */
#include "round_rules.h"

#include <algorithm>

#include "game.h"
#include "words/word_service.h"

namespace {
// The next letter to arrive: the letters of a word drawn from the list, in
// a shuffled order, so the rack always holds the makings of words.
char NextLetter() {
  if (Source.empty()) {
    const words::WordList* list = words::Words();
    // A word of 5 to 8 letters when Below(4) gives 0 to 3.
    const int length = 5 + static_cast<int>(RoundDice.Below(4));
    Source = list ? list->RandomWord(length, RoundDice) : "";
    // Used when there is no list or it gives no word of that length.
    if (Source.empty()) Source = "tea";
    // A Fisher-Yates shuffle; letters are then taken from the back.
    for (size_t i = Source.size(); i > 1; --i) std::swap(Source[i - 1], Source[RoundDice.Below(i)]);
  }
  const char c = Source.back();
  Source.pop_back();
  return c;
}

// Takes a slot off the rack, keeping the spelling's slots on their letters.
void RemoveSlot(int slot) {
  Rack.erase(Rack.begin() + slot);
  // Slots after the removed one shift down, so Spelling {2, 5} with slot 3 removed becomes {2, 4}.
  for (int& s : Spelling)
    if (s > slot) --s;
}

void Arrive(std::vector<RoundEvent>& events) {
  if (static_cast<int>(Rack.size()) >= kRackSize) {
    // A full rack lets its oldest letter go (one not being spelled with).
    const auto oldest = std::find_if(Rack.begin(), Rack.end(), [](const RackLetter& l) { return !l.taken; });
    // Every letter is being spelled with: nothing arrives and Source keeps its letter.
    if (oldest == Rack.end()) return;
    const int slot = static_cast<int>(oldest - Rack.begin());
    events.push_back({EventKind::Lost, slot, 0, std::string(1, oldest->letter)});
    RemoveSlot(slot);
    ++LettersLost;
  }
  Rack.push_back({NextLetter(), false, 0});
  events.push_back({EventKind::Arrive, static_cast<int>(Rack.size()) - 1, 0, {}});
}

void GiveBack() {
  for (int slot : Spelling) Rack[slot].taken = false;
  Spelling.clear();
}

void Send(std::vector<RoundEvent>& events) {
  const std::string word = SpelledWord();
  LastWord = word;
  LastWordPoints = 0;
  LastWordFrame = RoundFrame;
  const words::WordList* list = words::Words();
  if (static_cast<int>(word.size()) < kShortestWord) {
    events.push_back({EventKind::TooShort, 0, 0, word});
  } else if (WordsMade.count(word)) {
    events.push_back({EventKind::Again, 0, 0, word});
  } else if (!list || !list->IsWord(word)) {
    events.push_back({EventKind::NotAWord, 0, 0, word});
  } else {
    LastWordPoints = WordPoints(static_cast<int>(word.size()));
    events.push_back({EventKind::Word, 0, LastWordPoints, word});
    WordsMade.insert(word);
    if (word.size() > BestWord.size()) BestWord = word;
    std::vector<int> slots = Spelling;
    // Removing the highest slot first keeps the lower indices valid; Spelling is cleared so
    // RemoveSlot has nothing to shift.
    std::sort(slots.rbegin(), slots.rend());
    Spelling.clear();
    for (int slot : slots) RemoveSlot(slot);
    return;
  }
  // Reached only by failed sends: the letters stay on the rack, untaken.
  GiveBack();
}
}  // namespace

// For example, 3 letters make 90 and 7 make 490.
int WordPoints(int length) { return 10 * length * length; }

std::vector<RoundEvent> StepRound(uint32_t pressed) {
  std::vector<RoundEvent> events;
  if (RoundState != RoundEnd::None) return events;
  // Frame 0 fills the rack before any input. NextArrival 0 then lets frame 1 set the schedule
  // without bringing a letter.
  if (RoundFrame == 0)
    for (int i = 0; i < kStartLetters; ++i) Arrive(events);
  for (int bit = 0; bit < 26; ++bit) {
    if (!(pressed & (1u << bit))) continue;
    // The first free match, so the oldest copy of a repeated letter is taken.
    const auto free = std::find_if(Rack.begin(), Rack.end(),
                                   [bit](const RackLetter& l) { return !l.taken && l.letter == 'a' + bit; });
    if (free == Rack.end()) {
      Missing = static_cast<char>('a' + bit);
      MissingFrame = RoundFrame;
      events.push_back({EventKind::NotOnRack, 0, 0, std::string(1, Missing)});
      continue;
    }
    free->taken = true;
    Spelling.push_back(static_cast<int>(free - Rack.begin()));
    events.push_back({EventKind::Take, Spelling.back(), 0, {}});
  }
  // Runs after the letters, so a letter and Backspace in one frame cancel out.
  if ((pressed & kBackBit) && !Spelling.empty()) {
    Rack[Spelling.back()].taken = false;
    Spelling.pop_back();
    events.push_back({EventKind::Back, 0, 0, {}});
  }
  if ((pressed & kSendBit) && !Spelling.empty()) Send(events);

  for (RackLetter& l : Rack) ++l.age;
  ++RoundFrame;
  if (RoundFrame >= NextArrival && RoundFrame < kRoundFrames) {
    if (RoundFrame > 1) Arrive(events);
    // The gap shrinks linearly from 100 toward 55 frames. At frame 1800 it is 100 - 45*1800/3600 =
    // 78, so the next letter comes at 1878.
    NextArrival = RoundFrame + kFirstArrival - (kFirstArrival - kLastArrival) * RoundFrame / kRoundFrames;
  }
  if (RoundFrame >= kRoundFrames) {
    RoundState = RoundEnd::Time;
    events.push_back({EventKind::End, 0, 0, {}});
  }
  return events;
}

int RoundBadges(int score) {
  int badges = 0;
  if (static_cast<int>(BestWord.size()) >= kLongWordBadge) badges |= 1;
  if (static_cast<int>(WordsMade.size()) >= kManyWordsBadge) badges |= 2;
  // Only a round that ran out its clock, not one quit, earns this bit.
  if (LettersLost == 0 && RoundState == RoundEnd::Time) badges |= 4;
  if (score >= kScoreBadgePoints) badges |= 8;
  return badges;
}
