// Whole numbers read from text the way the score file and dates expect.
#pragma once

#include <cstdint>
#include <string>

// Skips leading spaces, takes an optional sign, then decimal digits up to the
// first non-digit; no digits read as 0. Too many digits wrap (64-bit).
int64_t ReadInteger(const std::string& text);
// The same, truncated to 32 bits, made non-negative (the lowest value, which
// has no positive counterpart, stays as it is).
int32_t ReadAbsInt32(const std::string& text);
