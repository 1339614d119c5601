#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace hourloom::server::auth {

// Sliding-window counter per key (kept in memory; a restart forgets it).
class RateLimiter {
 public:
  RateLimiter(int limit, std::int64_t window_ms) : limit_(limit), window_ms_(window_ms) {}

  // Takes one attempt for the key: 0 when it is allowed (and counted), else the milliseconds
  // until the key may try again (nothing counted). The check and the count are one step, so
  // simultaneous attempts cannot all slip through before any of them is counted.
  std::int64_t acquire(const std::string& key, std::int64_t now_ms);
  // Forgets the key's attempts (a successful sign-in).
  void reset(const std::string& key);

 private:
  void prune(std::deque<std::int64_t>& hits, std::int64_t now_ms) const;

  int limit_;
  std::int64_t window_ms_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<std::int64_t>> hits_;
  std::int64_t last_sweep_ms_ = 0;
};

}  // namespace hourloom::server::auth
