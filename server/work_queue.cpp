/*
 * Worker threads take jobs from one deque under a shared mutex, waking on the condition variable,
 * and run each job outside the lock. Post refuses once maxWaiting jobs wait. The destructor sets
 * stopping_, wakes all workers and joins them; they exit only once the queue is empty.
 */
#include "server/work_queue.h"

namespace scores_server {

WorkQueue::WorkQueue(int threads, size_t maxWaiting) : maxWaiting_(maxWaiting) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkQueue::~WorkQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& thread : threads_) thread.join();
}

bool WorkQueue::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (jobs_.size() >= maxWaiting_) return false;
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

void WorkQueue::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace scores_server
