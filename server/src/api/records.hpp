#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <vector>

#include "db/activities.hpp"
#include "db/areas.hpp"
#include "db/entries.hpp"
#include "db/tile_positions.hpp"
#include "db/users.hpp"

namespace hourloom::server::api {

// The wire forms of stored records.
boost::json::object user_json(const db::UserRow& user);
boost::json::object area_json(const db::AreaRow& area);
boost::json::array areas_json(const std::vector<db::AreaRow>& areas);
boost::json::object tracked_time_json(std::int64_t ms, boost::json::storage_ptr sp = {});
// Assignments are hidden (but kept) for non-trackable activities and while areas are off.
boost::json::object activity_json(const db::ActivityRow& activity, bool use_areas,
                                  std::int64_t today_ms, boost::json::storage_ptr sp = {});
// A time entry. `today_start` is the first instant of the user's current day; `duration` (whole
// minutes) is set only where an answer clips the entry to a day.
boost::json::object entry_json(const db::EntryView& view, std::int64_t today_start,
                               std::optional<std::int64_t> duration_minutes = std::nullopt);
boost::json::array tile_positions_json(const std::vector<db::TilePosition>& positions);

}  // namespace hourloom::server::api
