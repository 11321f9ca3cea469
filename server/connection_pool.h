// A few database connections shared by the server's threads: a call takes
// one for its duration and gives it back, so no two threads use one at once.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace scores_server {

template <typename Connection>
class ConnectionPool {
 public:
  void Add(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(connection));
    ready_.notify_one();
  }

  // Runs work with a connection of the pool, waiting for one to be free.
  template <typename Work>
  auto With(Work&& work) {
    std::unique_ptr<Connection> connection;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return !free_.empty(); });
      connection = std::move(free_.back());
      free_.pop_back();
    }
    struct GiveBack {
      ConnectionPool& pool;
      std::unique_ptr<Connection>& connection;
      ~GiveBack() { pool.Add(std::move(connection)); }
    } giveBack{*this, connection};
    return work(*connection);
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::unique_ptr<Connection>> free_;
};

}  // namespace scores_server
