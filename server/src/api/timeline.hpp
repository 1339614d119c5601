#pragma once

#include <boost/json/value.hpp>
#include <cstdint>

#include "app.hpp"

namespace hourloom::server::api {

// The user's running entry as answered by "current/" and the live channel, or null.
boost::json::value current_entry_json(App& app, std::int64_t user_id);

}  // namespace hourloom::server::api
