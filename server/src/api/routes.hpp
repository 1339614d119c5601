#pragma once

#include <optional>
#include <string_view>

#include "app.hpp"
#include "http/router.hpp"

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

// A signed access token of a live session. `expiry` is relaxed only for the live channel.
std::optional<http::Caller> authenticate(App& app, std::string_view token,
                                         auth::ExpiryCheck expiry = auth::ExpiryCheck::kEnforce);

}  // namespace hourloom::server::api
