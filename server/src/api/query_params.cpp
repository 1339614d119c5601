/*
 * Reads optional query-string values for handlers. A malformed value becomes a 400 attached to its
 * key, while an absent or empty one counts as not given.
 */
#include "api/query_params.hpp"

#include <charconv>

#include "domain/time.hpp"
#include "http/api_error.hpp"

namespace hourloom::server::api {

std::optional<std::int64_t> query_integer(http::RequestContext& ctx, const char* key) {
  auto text = ctx.query(key);
  // An empty value such as ?from= is treated the same as an absent one.
  if (!text || text->empty()) return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The entire value must be the number: "10x" and "1.5" are refused, and "-2" is accepted.
  if (ec != std::errc() || end != text->data() + text->size()) {
    throw http::ApiError::field(key, "A valid integer is required.");
  }
  return value;
}

std::optional<date::local_days> query_date(http::RequestContext& ctx, const char* key,
                                           bool required) {
  auto text = ctx.query(key);
  if (!text || text->empty()) {
    if (required)
      throw http::ApiError::field(key, "This query parameter is required (yyyy-MM-dd).");
    return std::nullopt;
  }
  auto day = domain::parse_date(*text);
  if (!day) throw http::ApiError::field(key, "Enter a date as yyyy-MM-dd.");
  return day;
}

std::optional<int> query_week_start(http::RequestContext& ctx) {
  auto day = query_integer(ctx, "week_start_day");
  // The range is checked on the 64-bit value before narrowing, so 4294967296 is refused instead of
  // wrapping to 0.
  if (day && (*day < 0 || *day > 6)) {
    throw http::ApiError::field("week_start_day",
                                "Must be a whole number from 0 (Sunday) to 6 (Saturday).");
  }
  return day ? std::optional<int>(static_cast<int>(*day)) : std::nullopt;
}

}  // namespace hourloom::server::api
