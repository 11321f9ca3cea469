/*
 * Each call locks mutex_, then Refilled brings the key's bucket up to date by the time since it
 * was last touched; Take also sweeps, at most once every ten seconds, buckets that would be full
 * by now, and spends a token, while HasAllowance spends none.
 */
#include "server/rate_limits.h"

#include <algorithm>

namespace scores_server {

RateLimit::Bucket& RateLimit::Refilled(const std::string& key, std::chrono::steady_clock::time_point now) {
  // A new key starts full at burst. Otherwise, with burst 5 and perSecond 0.5, a bucket holding 1
  // token seen again 4 seconds later holds min(5, 1 + 2) = 3.
  auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!added) {
    const double seconds = std::chrono::duration<double>(now - bucket.at).count();
    bucket.tokens = std::min(burst_, bucket.tokens + seconds * perSecond_);
    bucket.at = now;
  }
  return bucket;
}

void RateLimit::Sweep(std::chrono::steady_clock::time_point now) {
  if (now - lastSweep_ < std::chrono::seconds(10)) return;
  lastSweep_ = now;
  // A bucket that would be full again carries nothing worth keeping.
  std::erase_if(buckets_, [&](const auto& entry) {
    const double seconds = std::chrono::duration<double>(now - entry.second.at).count();
    return entry.second.tokens + seconds * perSecond_ >= burst_;
  });
}

bool RateLimit::Take(const std::string& key) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  Sweep(now);
  Bucket& bucket = Refilled(key, now);
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

bool RateLimit::HasAllowance(const std::string& key) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  return Refilled(key, now).tokens >= 1;
}

}  // namespace scores_server
