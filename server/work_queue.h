// A few threads that run the slow requests (Argon2id, re-simulations) off
// the HTTP event loop. A full queue refuses more work rather than grow.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace scores_server {

class WorkQueue {
 public:
  WorkQueue(int threads, size_t maxWaiting);
  ~WorkQueue();
  // false when maxWaiting jobs already wait.
  bool Post(std::function<void()> job);

 private:
  void Work();
  const size_t maxWaiting_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace scores_server
