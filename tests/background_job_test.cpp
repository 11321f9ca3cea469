// The worker that draws a clip's pictures: its jobs run one at a time on a
// thread other than the caller's, nicer than the caller (the caller's own
// priority untouched), and a wait returns only once the job has run.
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/background_job.h"

namespace {
TEST(BackgroundJob, JobsRunInTurnOnANicerThreadAndAWaitSeesTheirWork) {
  const std::thread::id caller = std::this_thread::get_id();
  const int callerNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  std::vector<long> sums;
  for (int job = 0; job < 20; ++job) {
    long sum = -1;
    std::thread::id ranOn;
    int nice = 0;
    ASSERT_TRUE(plat::detail::RunInBackground([&sum, &ranOn, &nice, job] {
      ranOn = std::this_thread::get_id();
      nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
      long s = 0;
      for (int i = 0; i <= 100000 + job; ++i) s += i;   // long enough for the wait to have to wait
      sum = s;
    }));
    plat::detail::WaitForBackground();
    const long n = 100000 + job;
    EXPECT_EQ(sum, n * (n + 1) / 2) << "job " << job;
    EXPECT_NE(ranOn, caller);
    if (callerNice < 19) {
      EXPECT_GT(nice, callerNice);
    }
  }
  plat::detail::WaitForBackground();   // nothing running: returns at once
  // Only the worker is nicer: the game's own thread keeps its priority.
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), callerNice);
}
}  // namespace
