/*
 * Feed gathers one line at a time and hands each ended line to the callback through EndLine, which
 * resets the per-line state; Finish hands on an unended last line.
 */
#include "platform/files/text_lines.h"

namespace plat {

void LineSplitter::EndLine() {
  if (overlong_) ++skipped;
  else take_(line_);
  line_.clear();
  overlong_ = false;
  open_ = false;
  any_ = true;
}

void LineSplitter::Feed(const char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\0') {
      EndLine();
      continue;
    }
    open_ = true;
    if (c == '\r' || overlong_) continue;
    if (line_.size() >= maxLine_) {
      overlong_ = true;
      line_.clear();
      line_.shrink_to_fit();
      continue;
    }
    line_ += c;
  }
}

void LineSplitter::Finish() {
  // For "a\n" the LF leaves open_ false, so no empty line follows.
  if (open_ || !any_) EndLine();
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  // A limit of the whole input's size means no line is ever skipped.
  LineSplitter splitter(bytes.size(), [&lines](const std::string& line) { lines.push_back(line); });
  splitter.Feed(bytes.data(), bytes.size());
  splitter.Finish();
  return lines;
}

}  // namespace plat
