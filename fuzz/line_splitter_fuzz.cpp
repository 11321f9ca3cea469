// Feeds arbitrary bytes, in arbitrary pieces, to the streamed line splitter
// every file reader uses, and checks it against the whole-file splitting:
// the same lines, less those over the length limit, which it counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/text_lines.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte is the limit, the second seeds the piece sizes.
  const size_t maxLine = data[0];
  uint32_t seed = data[1];
  const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  std::vector<std::string> expected;
  size_t expectedSkipped = 0;
  for (const std::string& line : plat::SplitLines(bytes)) {
    if (line.size() > maxLine) ++expectedSkipped;
    else expected.push_back(line);
  }

  std::vector<std::string> lines;
  plat::LineSplitter splitter(maxLine, [&lines, maxLine](const std::string& line) {
    Check(line.size() <= maxLine);
    lines.push_back(line);
  });
  for (size_t at = 0; at < bytes.size();) {
    seed = seed * 1103515245u + 12345u;
    const size_t n = std::min(bytes.size() - at, static_cast<size_t>(seed >> 16) % 9);
    splitter.Feed(bytes.data() + at, n);
    at += n;
  }
  splitter.Finish();
  Check(lines == expected);
  Check(splitter.skipped == expectedSkipped);
  return 0;
}
