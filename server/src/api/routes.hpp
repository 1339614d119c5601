#pragma once

#include <optional>
#include <string_view>

#include "app.hpp"
#include "http/router.hpp"
#include "util/json_text.hpp"

namespace hourloom::server::api {

// Wraps a plain handler function that takes the app.
inline http::Handler with_app(App& app, http::Reply (*handler)(App&, http::RequestContext&)) {
  return [&app, handler](http::RequestContext& ctx) { return handler(app, ctx); };
}

void add_account_routes(http::Router& router, App& app);
void add_social_routes(http::Router& router, App& app);
void add_area_routes(http::Router& router, App& app);
void add_activity_routes(http::Router& router, App& app);
void add_tile_position_routes(http::Router& router, App& app);
void add_timeline_routes(http::Router& router, App& app);
void add_statistics_routes(http::Router& router, App& app);
void add_account_data_routes(http::Router& router, App& app);
void add_transfer_routes(http::Router& router, App& app);

// Announces a change on the live channel to every connection of the user once the write
// transaction it is called in commits: events leave in commit order, and never for a change
// that was rolled back. Only inside `app.db.write`.
// With a database shared by several instances the event travels through it, so that every
// instance hears it in commit order.
void publish(App& app, std::int64_t user_id, const boost::json::object& event);
// Closes the user's live connections on every instance once the transaction commits. Only
// inside `app.db.write`.
void close_user_connections(App& app, std::int64_t user_id);

// A signed access token of a live session. `expiry` is relaxed only for the live channel.
std::optional<http::Caller> authenticate(App& app, std::string_view token,
                                         auth::ExpiryCheck expiry = auth::ExpiryCheck::kEnforce);

}  // namespace hourloom::server::api
