#pragma once

#include <atomic>
#include <string>

#include "auth/rate_limiter.hpp"
#include "db/database.hpp"

namespace hourloom::server::db {

// The attempts kept in the database, so that every instance sharing it counts them together.
// Keys of one throttle are kept apart from another's by `scope`.
class SharedThrottle final : public auth::Throttle {
 public:
  SharedThrottle(Database& db, std::string scope, int limit, std::int64_t window_ms)
      : db_(db), scope_(std::move(scope)), limit_(limit), window_ms_(window_ms) {}

  std::int64_t acquire(const std::string& key, std::int64_t now_ms) override;
  void reset(const std::string& key) override;

 private:
  Database& db_;
  std::string scope_;
  int limit_;
  std::int64_t window_ms_;
  std::atomic<std::int64_t> last_sweep_ms_{0};
};

}  // namespace hourloom::server::db
