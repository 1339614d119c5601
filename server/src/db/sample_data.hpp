#pragma once

#include <date/tz.h>

#include <cstdint>

#include "db/connection.hpp"

namespace hourloom::server::db {

// Fills a new account with a week of believable life: five areas, a two-level activity tree
// with goals of every kind, tile positions, and finished entries for today (up to now) and the
// seven days before, laid out in the user's own zone. Runs inside the caller's transaction.
void create_sample_data(Connection& conn, std::int64_t user_id, const date::time_zone* zone,
                        std::int64_t now);

}  // namespace hourloom::server::db
