/*
 * Sliding-window limit: allow drops reloads older than the window, then admits one only below the
 * limit.
 */
#include "crash_reloads.hpp"

namespace hourloom::shell::platform {

bool CrashReloads::allow(Clock::time_point now) {
  while (!reloads_.empty() && now - reloads_.front() > window_) reloads_.pop_front();
  if (reloads_.size() >= limit_) return false;
  reloads_.push_back(now);
  return true;
}

}  // namespace hourloom::shell::platform
