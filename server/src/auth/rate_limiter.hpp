#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace hourloom::server::auth {

// A sliding-window limit on attempts per key.
class Throttle {
 public:
  virtual ~Throttle() = default;
  // Takes one attempt for the key: 0 when it is allowed (and counted), else the milliseconds
  // until the key may try again (nothing counted). The check and the count are one step, so
  // simultaneous attempts cannot all slip through before any of them is counted.
  virtual std::int64_t acquire(const std::string& key, std::int64_t now_ms) = 0;
  // Forgets the key's attempts (a successful sign-in).
  virtual void reset(const std::string& key) = 0;
};

// The counts kept in memory (one process; a restart forgets them).
class RateLimiter final : public Throttle {
 public:
  RateLimiter(int limit, std::int64_t window_ms) : limit_(limit), window_ms_(window_ms) {}

  std::int64_t acquire(const std::string& key, std::int64_t now_ms) override;
  void reset(const std::string& key) override;

 private:
  void prune(std::deque<std::int64_t>& hits, std::int64_t now_ms) const;

  int limit_;
  std::int64_t window_ms_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<std::int64_t>> hits_;
  std::int64_t last_sweep_ms_ = 0;
};

}  // namespace hourloom::server::auth
