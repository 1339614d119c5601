/*
 * Builds one user's clock: their stored zone, or UTC when the user or zone is missing, then now,
 * today's local date and the instant that day begins.
 */
#include "api/user_clock.hpp"

#include "db/users.hpp"
#include "domain/time.hpp"

namespace hourloom::server::api {

UserClock user_clock(db::Connection& conn, std::int64_t user_id) {
  UserClock clock;
  auto user = db::Users(conn).find(user_id);
  clock.zone = user ? domain::find_zone(user->timezone) : nullptr;
  if (!clock.zone) clock.zone = domain::find_zone("UTC");
  clock.now = domain::now_ms();
  clock.today = domain::local_day_of(clock.zone, clock.now);
  clock.today_start = domain::start_of_day(clock.zone, clock.today);
  return clock;
}

}  // namespace hourloom::server::api
