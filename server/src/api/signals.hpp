#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app.hpp"

namespace hourloom::server::api {

// The signals instances send each other through a shared database, as text:
//   "e <user id> <frame>"   a live event for the user's connections
//   "u <user id>"           close the user's connections (account deleted)
//   "s <id>,<id>,..."       close the connections of these sign-in sessions (revoked)
// Acts on one received signal in this process; malformed ones are ignored.
void handle_signal(App& app, std::string_view message);

// Closes the live connections of revoked sessions, on every instance sharing the database.
void close_sessions(App& app, const std::vector<std::int64_t>& session_ids);

}  // namespace hourloom::server::api
