#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <vector>

#include "db/activities.hpp"
#include "db/areas.hpp"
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
boost::json::array tile_positions_json(const std::vector<db::TilePosition>& positions);

}  // namespace hourloom::server::api
