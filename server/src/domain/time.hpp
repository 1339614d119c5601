#pragma once

#include <date/date.h>
#include <date/tz.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hourloom::server::domain {

// Instants are milliseconds since the epoch throughout the server.
std::int64_t now_ms();

// "2024-03-04T10:00:00.000Z"
std::string format_instant(std::int64_t ms);
// Any ISO 8601 instant with "Z" or a numeric offset; fractions beyond milliseconds are dropped.
std::optional<std::int64_t> parse_instant(std::string_view text);

// "yyyy-MM-dd"
std::optional<date::local_days> parse_date(std::string_view text);
std::string format_date(date::local_days day);

// An IANA zone name or "UTC"; nullptr when unknown.
const date::time_zone* find_zone(std::string_view name);

date::local_days local_day_of(const date::time_zone* zone, std::int64_t ms);
// The first instant of a local day (the end of the gap when midnight does not exist).
std::int64_t start_of_day(const date::time_zone* zone, date::local_days day);

struct Range {
  std::int64_t start = 0;  // inclusive
  std::int64_t end = 0;    // exclusive
};
Range day_range(const date::time_zone* zone, date::local_days day);

}  // namespace hourloom::server::domain
