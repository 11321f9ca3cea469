#include "platform/system/background_job.h"

#ifndef __EMSCRIPTEN__
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

namespace plat {
namespace detail {
#ifdef __EMSCRIPTEN__
bool RunInBackground(std::function<void()>) { return false; }
void WaitForBackground() {}
#else
namespace {
// Ten steps nicer weighs a tenth of an ordinary thread when both want a core.
constexpr int kNicer = 10;

class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  bool Run(std::function<void()> job) {
    if (!Started()) return false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = std::move(job);
      pending_ = true;
    }
    wake_.notify_all();
    return true;
  }

  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !pending_; });
  }

 private:
  bool Started() {
    if (!tried_) {
      tried_ = true;
      try {
        thread_ = std::thread(&Worker::Loop, this);
      } catch (const std::system_error&) {
      }
    }
    return thread_.joinable();
  }

  void Loop() {
    // A nicer thread than the rest: on a machine whose cores are all busy
    // drawing the frame, the job takes what they leave. Not the idle class:
    // a job the frame must wait for would then never finish on a machine
    // kept busy by other programs, and an ordinary program cannot raise a
    // thread's priority again once lowered.
    const id_t self = static_cast<id_t>(gettid());
    setpriority(PRIO_PROCESS, self, std::min(19, getpriority(PRIO_PROCESS, self) + kNicer));
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return pending_ || quit_; });
      if (!pending_) return;
      std::function<void()> job = std::move(job_);
      lock.unlock();
      job();
      lock.lock();
      pending_ = false;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::function<void()> job_;
  bool pending_ = false, quit_ = false;
  bool tried_ = false;   // main thread only
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}
}  // namespace

bool RunInBackground(std::function<void()> job) { return TheWorker().Run(std::move(job)); }
void WaitForBackground() { TheWorker().Wait(); }
#endif
}  // namespace detail
}  // namespace plat
