// Calendar timestamps: seconds counted as if every month had 31 days and
// every year 12 months, so later moments compare greater.
#pragma once

#include <cstdint>
#include <string>

// The date given as "DD Mon YYYY" (empty: today) at the current time of day.
// A month name not recognised counts as month 0.
int64_t MakeTimestamp(const std::string& date = "");
// "DD-MM-YYYY" of a timestamp; 0 gives "00-00-0000".
std::string TimestampDate(int64_t timestamp);
// "HH:MM:SS" of a timestamp.
std::string TimestampTime(int64_t timestamp);
