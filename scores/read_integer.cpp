/*
 * Turns decimal text into integers without ever failing: ReadInteger scans and wraps in 64 bits,
 * and ReadAbsInt32 narrows its result.
 */
#include "scores/read_integer.h"

int64_t ReadInteger(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  uint64_t value = 0;  // unsigned, so an overlong number wraps instead of overflowing
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = value * 10u + static_cast<uint64_t>(text[at] - '0');
  return static_cast<int64_t>(negative ? 0u - value : value);
}

int32_t ReadAbsInt32(const std::string& text) {
  const uint32_t value = static_cast<uint32_t>(ReadInteger(text));
  // For "-7" the low 32 bits read negative, so 0u - value gives 7; 0x80000000 negates to itself.
  return static_cast<int32_t>(static_cast<int32_t>(value) < 0 ? 0u - value : value);
}
