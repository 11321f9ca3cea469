/*
 * Converts between dates and calendar seconds: MakeTimestamp reads fixed character positions of a
 * "DD Mon YYYY" date and of the current "HH:MM:SS" time, and TimestampDate and TimestampTime split
 * a count back into its fields.
 */
#include "scores/timestamp.h"

#include <cctype>

#include "platform/platform.h"
#include "scores/read_integer.h"

namespace {
const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Characters first..last (1-based) of text, as much of them as it has.
std::string Mid(const std::string& text, size_t first, size_t last) {
  if (first > text.size()) return "";
  return text.substr(first - 1, last - first + 1);
}

int64_t AbsAt(const std::string& text, size_t first, size_t last) {
  const int64_t value = ReadInteger(Mid(text, first, last));
  return value < 0 ? -value : value;  // at most four digits: no overflow
}

std::string TwoDigits(int64_t value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}
}  // namespace

int64_t MakeTimestamp(const std::string& date) {
  std::string text = date.empty() ? plat::CurrentDate() : date;
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const int64_t year = AbsAt(text, 8, 11);
  const int64_t day = AbsAt(text, 1, 2);
  int64_t month = 0;
  for (int m = 0; m < 12; ++m)
    if (Mid(text, 4, 6) == kMonths[m]) month = m + 1;
  const std::string time = plat::CurrentTime();
  const int64_t hour = AbsAt(time, 1, 2);
  const int64_t minute = AbsAt(time, 4, 5);
  const int64_t second = AbsAt(time, 7, 8);
  // Day d of month m of year y at 00:00:00 is ((y*12+m)*31+d)*86400; day 1 of month 1 of year 0
  // gives 32*86400 = 2764800.
  return ((((year * 12 + month) * 31 + day) * 24 + hour) * 60 + minute) * 60 + second;
}

std::string TimestampTime(int64_t timestamp) {
  return TwoDigits((timestamp / 3600) % 24) + ":" + TwoDigits((timestamp / 60) % 60) + ":" +
         TwoDigits(timestamp % 60);
}

std::string TimestampDate(int64_t timestamp) {
  const int64_t days = timestamp / 86400;
  int64_t day = days % 31;
  int64_t months = days / 31;
  // A remainder of 0 is the 31st day of the previous month: a count of 62 days gives day 31 of
  // month 1, not day 0 of month 2.
  if (day == 0 && days > 0) {
    day = 31;
    --months;
  }
  int64_t month = months % 12;
  int64_t year = months / 12;
  // Likewise, a count of 12 months gives month 12 of year 0, not month 0 of year 1.
  if (month == 0 && months > 0) {
    month = 12;
    --year;
  }
  std::string yearText = std::to_string(year);
  while (yearText.size() < 4) yearText = "0" + yearText;
  return TwoDigits(day) + "-" + TwoDigits(month) + "-" + yearText;
}
