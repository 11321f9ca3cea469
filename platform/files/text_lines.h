// Splitting the bytes of a text file into lines, as every reader of the
// framework does it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// A line ends at LF, NUL or the end of the bytes; every CR is dropped. An
// empty file is one empty line; a line end before the end adds no empty line.
std::vector<std::string> SplitLines(const std::string& bytes);

// The same splitting over bytes that arrive in pieces, holding one line at a
// time. A line longer than maxLine bytes (CRs not counted) is not handed on
// but counted in skipped, so a file of one endless line costs maxLine bytes.
class LineSplitter {
 public:
  using Take = std::function<void(const std::string&)>;
  LineSplitter(size_t maxLine, Take take) : maxLine_(maxLine), take_(std::move(take)) {}
  void Feed(const char* bytes, size_t size);
  // Hands on the last line; call once, after the last Feed.
  void Finish();
  size_t skipped = 0;

 private:
  void EndLine();
  size_t maxLine_;
  Take take_;
  std::string line_;
  bool open_ = true;       // a line has begun and is not yet ended
  bool overlong_ = false;  // the current line passed maxLine and is being skipped
  bool any_ = false;       // a line has been ended
};

}  // namespace plat
