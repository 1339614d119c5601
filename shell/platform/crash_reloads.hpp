#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace hourloom::shell::platform {

// Whether a page whose process has ended is loaded again: yes, unless it was already reloaded
// `limit` times within the last `window`; then a blank view stays rather than a busy loop.
class CrashReloads {
 public:
  using Clock = std::chrono::steady_clock;

  CrashReloads(Clock::duration window, std::size_t limit) : window_(window), limit_(limit) {}

  // Called for each crash at `now` (non-decreasing); counts the reload when it allows one.
  bool allow(Clock::time_point now);

 private:
  Clock::duration window_;
  std::size_t limit_;
  std::deque<Clock::time_point> reloads_;  // the recent reloads, oldest first
};

}  // namespace hourloom::shell::platform
