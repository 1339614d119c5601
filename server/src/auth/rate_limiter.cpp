/*
 * Counts attempts per key as a deque of timestamps under one mutex, pruning old ones on every
 * call.
 */
#include "auth/rate_limiter.hpp"

namespace hourloom::server::auth {

// A hit exactly window_ms_ old no longer counts.
void RateLimiter::prune(std::deque<std::int64_t>& hits, std::int64_t now_ms) const {
  while (!hits.empty() && hits.front() <= now_ms - window_ms_) hits.pop_front();
}

std::int64_t RateLimiter::acquire(const std::string& key, std::int64_t now_ms) {
  std::lock_guard lock(mutex_);
  // Forget idle keys now and then so the map cannot grow without bound.
  if (now_ms - last_sweep_ms_ > window_ms_) {
    for (auto it = hits_.begin(); it != hits_.end();) {
      prune(it->second, now_ms);
      it = it->second.empty() ? hits_.erase(it) : std::next(it);
    }
    last_sweep_ms_ = now_ms;
  }
  auto& hits = hits_[key];
  prune(hits, now_ms);
  // With limit 3 and a 60000 ms window, hits at 1000, 2000 and 3000 make a call at 10000 answer
  // 1000 + 60000 - 10000 = 51000.
  if (static_cast<int>(hits.size()) >= limit_) return hits.front() + window_ms_ - now_ms;
  hits.push_back(now_ms);
  return 0;
}

void RateLimiter::reset(const std::string& key) {
  std::lock_guard lock(mutex_);
  hits_.erase(key);
}

}  // namespace hourloom::server::auth
