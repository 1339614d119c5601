#pragma once

#include <date/tz.h>

#include <cstdint>

#include "db/connection.hpp"

namespace hourloom::server::api {

// The present moment as one user lives it: their zone, now, and the start of their day.
struct UserClock {
  const date::time_zone* zone = nullptr;
  std::int64_t now = 0;
  date::local_days today{};
  std::int64_t today_start = 0;
};

UserClock user_clock(db::Connection& conn, std::int64_t user_id);

}  // namespace hourloom::server::api
