// Calendar timestamps and their text forms.
#include "scores/timestamp.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace {

int64_t Compose(int64_t year, int64_t month, int64_t day, int64_t hour = 0, int64_t minute = 0, int64_t second = 0) {
  return ((((year * 12 + month) * 31 + day) * 24 + hour) * 60 + minute) * 60 + second;
}

// MakeTimestamp takes the time of day from the clock; the date part is what
// the date text fixes.
int64_t DatePart(int64_t timestamp) { return timestamp - timestamp % 86400; }

TEST(Timestamp, TheGameOfTheSecondOfNovember2010) {
  EXPECT_EQ(Compose(2010, 11, 2, 12, 0, 0), 64632686400);
  const int64_t t = MakeTimestamp("02 Nov 2010");
  EXPECT_EQ(DatePart(t), 64632686400 - 12 * 3600);
  EXPECT_EQ(TimestampDate(64632686400), "02-11-2010");
  EXPECT_EQ(TimestampTime(64632686400), "12:00:00");
}

TEST(Timestamp, DateTexts) {
  struct Case {
    const char* date;
    int64_t year, month, day;
  };
  const Case cases[] = {
      {"02 Nov 2010", 2010, 11, 2}, {"02 nov 2010", 2010, 11, 2},  // upper-cased before matching
      {"31 Oct 2010", 2010, 10, 31}, {"05 Dec 2010", 2010, 12, 5}, {"01 Jan 1999", 1999, 1, 1},
      {"15 Foo 2011", 2011, 0, 15},   // not a month: 0
      {"", 0, 0, 0},                  // today: checked below
  };
  for (const Case& c : cases) {
    if (!*c.date) continue;
    EXPECT_EQ(DatePart(MakeTimestamp(c.date)), Compose(c.year, c.month, c.day)) << c.date;
  }
  // An empty text is today's date; the time of day is the clock's.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::string before = plat::CurrentTime();
    const int64_t today = MakeTimestamp();
    if (plat::CurrentTime() != before) continue;   // a second passed: try again
    EXPECT_EQ(DatePart(today), DatePart(MakeTimestamp(plat::CurrentDate())));
    EXPECT_EQ(TimestampTime(today), before);
    break;
  }
}

TEST(Timestamp, TextForms) {
  struct Case {
    int64_t timestamp;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {0, "00-00-0000", "00:00:00"},
      {Compose(2010, 12, 5, 7, 8, 9), "05-12-2010", "07:08:09"},
      {Compose(2010, 10, 31, 23, 59, 59), "31-10-2010", "23:59:59"},
      {Compose(2010, 12, 31), "31-12-2010", "00:00:00"},
      {Compose(2011, 1, 1), "01-01-2011", "00:00:00"},
      {Compose(2010, 1, 31, 1), "31-01-2010", "01:00:00"},
      // Month 0 sorts before January and shows as December of the year before.
      {Compose(2011, 0, 15, 13, 14, 15), "15-12-2010", "13:14:15"},
      {Compose(2011, 0, 31), "31-12-2010", "00:00:00"},
      {Compose(5, 3, 4), "04-03-0005", "00:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimestampDate(c.timestamp), c.date) << c.timestamp;
    EXPECT_EQ(TimestampTime(c.timestamp), c.time) << c.timestamp;
  }
  EXPECT_LT(Compose(2011, 0, 31), Compose(2011, 1, 1));
}

}  // namespace
