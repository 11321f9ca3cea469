// Rate limits: a token bucket per key (an address, an account), refilled at a
// steady rate up to its burst. Buckets long full are forgotten, so a flood of
// new addresses costs memory only while it lasts.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace scores_server {

class RateLimit {
 public:
  // burst: requests taken at once; perSecond: the steady rate after.
  RateLimit(double burst, double perSecond) : burst_(burst), perSecond_(perSecond) {}
  // Takes one request of the key's allowance: false when it has none left.
  bool Take(const std::string& key);
  // Whether the key has any allowance left, taking none.
  bool HasAllowance(const std::string& key);

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point at;
  };
  Bucket& Refilled(const std::string& key, std::chrono::steady_clock::time_point now);
  void Sweep(std::chrono::steady_clock::time_point now);

  const double burst_, perSecond_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::chrono::steady_clock::time_point lastSweep_{};
};

}  // namespace scores_server
