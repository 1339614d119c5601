#pragma once

#include <date/date.h>

#include <cstdint>
#include <optional>

#include "http/router.hpp"

namespace hourloom::server::api {

// Query values, each refused with a 400 on its own key when malformed.
std::optional<std::int64_t> query_integer(http::RequestContext& ctx, const char* key);
std::optional<date::local_days> query_date(http::RequestContext& ctx, const char* key,
                                           bool required);
// 0 (Sunday) to 6 (Saturday).
std::optional<int> query_week_start(http::RequestContext& ctx);

}  // namespace hourloom::server::api
