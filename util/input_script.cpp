/*
 * Parses and writes the stored-input text format. InputScriptReader is the one parser:
 * ReadInputScript feeds it a vector of lines, ReadInputScriptFile feeds it lines as the platform
 * streams them, and both stop at the first refused line. InputScriptLines writes the same format
 * back with equal frames merged into runs. FlagsMask and FlagsWord turn one frame's letter word
 * into its bit mask and back.
 */
#include "util/input_script.h"

namespace {
constexpr const char* kHeading = "# Held actions, run-length: FRAMES FLAGS";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// "# Key: value" with a key of letters, digits and blanks; false for any
// other comment.
bool ReadNote(const std::string& line, std::string& key, std::string& value) {
  size_t start = 1;
  while (start < line.size() && IsBlank(line[start])) ++start;
  const size_t colon = line.find(": ", start);
  // The key must be non-empty, at most 40 characters, and end at the first ": ". "#  Level: 3"
  // gives key "Level" and value "3"; "# Level:3" is no note.
  if (colon == std::string::npos || colon == start || colon - start > 40) return false;
  for (size_t i = start; i < colon; ++i) {
    const char c = line[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ')) return false;
  }
  key = line.substr(start, colon - start);
  value = line.substr(colon + 2);
  return true;
}

// "FRAMES FLAGS" with optional blanks around; count is 1..limit.
bool ReadRun(const std::string& line, const std::string& letters, size_t limit, size_t& count, uint32_t& mask) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  count = 0;
  const size_t digits = i;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    count = count * 10 + static_cast<size_t>(line[i] - '0');
    // Checking the limit after each digit keeps count from overflowing on a long string of digits.
    // The limit is the room left, so with 10 frames free "11 L" is refused.
    if (count > limit) return false;
    ++i;
  }
  // This refuses "L", "0 L" and "5L": there must be digits, a count of at least 1, and a blank
  // before the flags.
  if (i == digits || count < 1 || i == line.size() || !IsBlank(line[i])) return false;
  while (i < line.size() && IsBlank(line[i])) ++i;
  size_t end = i;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  // Only one flags word is allowed: anything but blanks after it refuses the line.
  for (size_t rest = end; rest < line.size(); ++rest)
    if (!IsBlank(line[rest])) return false;
  return FlagsMask(line.substr(i, end - i), letters, mask);
}
}  // namespace

bool FlagsMask(const std::string& word, const std::string& letters, uint32_t& mask) {
  mask = 0;
  if (word == "-") return true;
  if (word.empty()) return false;
  for (char c : word) {
    const size_t bit = letters.find(c);
    // '-' inside a word fails, so "L-" is refused even though "-" alone is the empty mask. A
    // repeated letter such as "LL" only sets the same bit again.
    if (c == '-' || bit == std::string::npos || bit >= 32) return false;
    mask |= uint32_t{1} << bit;
  }
  return true;
}

std::string FlagsWord(uint32_t mask, const std::string& letters) {
  std::string word;
  for (size_t bit = 0; bit < letters.size() && bit < 32; ++bit)
    if (mask & (uint32_t{1} << bit)) word += letters[bit];
  return word.empty() ? "-" : word;
}

InputScriptReader::InputScriptReader(const std::string& letters, InputScript& script)
    : letters_(letters), script_(script) {
  // The target is emptied here, so nothing from an earlier read survives into this one.
  script_ = InputScript{};
}

bool InputScriptReader::Take(const std::string& line) {
  // After the first refusal, every later line is refused at once.
  if (!error.empty()) return false;
  ++lines_;
  const auto refuse = [this](const std::string& why) {
    error = "line " + std::to_string(lines_) + ": " + why;
    script_ = InputScript{};
    return false;
  };
  const bool blank = line.find_first_not_of(" \t") == std::string::npos;
  // blank is tested first, so an empty line never reaches line[0]. Only a '#' in the first column
  // marks a comment; " # x" is read as a run and refused.
  if (blank || line[0] == '#') {
    if (++otherLines_ > MaxScriptOtherLines) return refuse("more comments and empty lines than a stored input has");
    std::string key, value;
    // A comment that is not a well-formed note, or that arrives when 64 notes are already kept, or
    // is longer than MaxNoteBytes, still counts as an other line but is dropped.
    if (!blank && script_.notes.size() < MaxScriptNotes && line.size() <= MaxNoteBytes && ReadNote(line, key, value))
      script_.notes.emplace_back(key, value);
    return true;
  }
  size_t count = 0;
  uint32_t mask = 0;
  // Passing the room left as the limit keeps the total at or below MaxScriptFrames.
  if (!ReadRun(line, letters_, MaxScriptFrames - script_.frames.size(), count, mask))
    return refuse("expected FRAMES FLAGS, at most four hours in all");
  script_.frames.insert(script_.frames.end(), count, mask);
  return true;
}

bool ReadInputScript(const std::vector<std::string>& lines, const std::string& letters, InputScript& script,
                     std::string& error) {
  InputScriptReader reader(letters, script);
  for (const std::string& line : lines)
    if (!reader.Take(line)) break;
  error = reader.error;
  return error.empty();
}

std::vector<std::string> InputScriptLines(const InputScript& script, const std::string& letters) {
  std::string legend;
  // Letters "LRZJ" make the legend "L R Z J", and the heading ends "(L R Z J, - none)".
  for (char c : letters) legend += std::string(legend.empty() ? "" : " ") + c;
  std::vector<std::string> lines = {std::string(kHeading) + " (" + legend + ", - none)"};
  for (const auto& [key, value] : script.notes) lines.push_back("# " + key + ": " + value);
  for (size_t i = 0; i < script.frames.size();) {
    size_t j = i;
    while (j < script.frames.size() && script.frames[j] == script.frames[i]) ++j;
    lines.push_back(std::to_string(j - i) + " " + FlagsWord(script.frames[i], letters));
    i = j;
  }
  return lines;
}

std::string ScriptNote(const InputScript& script, const std::string& key) {
  for (const auto& [k, value] : script.notes)
    if (k == key) return value;
  // A missing key and a note with an empty value both give "".
  return "";
}

void SetScriptNote(InputScript& script, const std::string& key, const std::string& value) {
  // Only the first note with the key is changed; later duplicates read from a file stay as they
  // were.
  for (auto& [k, v] : script.notes)
    if (k == key) {
      v = value;
      return;
    }
  script.notes.emplace_back(key, value);
}

size_t MaxScriptFileBytes(const std::string& letters) {
  // "1 " + every letter + CR LF for each frame, and 64 KB of notes.
  return MaxScriptFrames * (letters.size() + 4) + (size_t{64} << 10);
}

plat::FileResult ReadInputScriptFile(const std::string& path, const std::string& letters, InputScript& script) {
  InputScriptReader reader(letters, script);
  plat::FileResult read = plat::ReadLinesUntil(path, MaxScriptFileBytes(letters),
                                               [&reader](const std::string& line) { return reader.Take(line); });
  // Lines the platform skipped count as a refusal only when the reader has none of its own, so the
  // reader's reason wins.
  if (read && reader.error.empty() && read.skippedLines > 0) reader.error = "a line too long to be stored input";
  if (read && !reader.error.empty()) {
    read.ok = false;
    read.reason = reader.error;
  }
  // After any failure, whether the file could not be read or a line was refused, the script is
  // left empty.
  if (!read) script = InputScript{};
  return read;
}
