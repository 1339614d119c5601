/*
 * Converts between millisecond instants, ISO 8601 text and local calendar days, using the date
 * library for calendar arithmetic and time zones. Parsing is done by hand: digits and parse_ymd
 * check fixed positions and reject dates that do not exist, and format_instant writes its text
 * directly for years 0 to 9999. find_zone resolves a zone name; the day helpers dereference that
 * zone pointer, so they need a non-null zone. now_ms keeps a shared latest value so the clock it
 * reports does not step back.
 */
#include "domain/time.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

namespace hourloom::server::domain {
namespace {

using std::chrono::milliseconds;

bool digits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
  // Fails when the field would run past the end of the text, as well as on any non-digit.
  if (pos + count > text.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

std::optional<date::year_month_day> parse_ymd(std::string_view text) {
  int y = 0, m = 0, d = 0;
  if (text.size() < 10 || !digits(text, 0, 4, y) || text[4] != '-' || !digits(text, 5, 2, m) ||
      text[7] != '-' || !digits(text, 8, 2, d)) {
    return std::nullopt;
  }
  date::year_month_day ymd{date::year{y}, date::month{static_cast<unsigned>(m)},
                           date::day{static_cast<unsigned>(d)}};
  // ok() rejects dates that do not exist, such as 2023-02-30 or month 13.
  if (!ymd.ok()) return std::nullopt;
  return ymd;
}

}  // namespace

std::int64_t now_ms() {
  // The wall clock may step back a little (time synchronisation); edits ordered by the write
  // lock must still see time move forward, or a new entry could start before the last one ends.
  static std::atomic<std::int64_t> latest{0};
  std::int64_t now =
      std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::int64_t seen = latest.load(std::memory_order_relaxed);
  // The loop ends once `latest` holds `now` or a later value stored by another call; a failed
  // exchange reloads `seen`.
  while (now > seen && !latest.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
  // When the clock has gone back, the last stored value is returned again instead.
  return std::max(now, seen);
}

std::string format_instant(std::int64_t ms) {
  // Written by hand: catalogue answers format hundreds of these, and streams are slow.
  date::sys_time<milliseconds> tp{milliseconds{ms}};
  auto day = date::floor<date::days>(tp);
  date::year_month_day ymd{day};
  std::int64_t in_day = (tp - day).count();
  int year = static_cast<int>(ymd.year());
  // Years outside 0 to 9999 do not fit the four-digit layout, so they go through date::format
  // instead.
  if (year < 0 || year > 9999) return date::format("%FT%TZ", tp);
  char out[25];
  auto put = [&out](int pos, std::int64_t value, int width) {
    // Writes digits from the right, zero-padded to `width`: put(20, 7, 3) writes "007".
    for (int i = width - 1; i >= 0; --i, value /= 10)
      out[pos + i] = static_cast<char>('0' + value % 10);
  };
  put(0, year, 4);
  out[4] = '-';
  put(5, static_cast<unsigned>(ymd.month()), 2);
  out[7] = '-';
  put(8, static_cast<unsigned>(ymd.day()), 2);
  out[10] = 'T';
  put(11, in_day / 3'600'000, 2);
  out[13] = ':';
  // Example: in_day 37,845,123 gives hour 10, minute 630 % 60 = 30, second 37,845 % 60 = 45 and
  // millisecond 123.
  put(14, in_day / 60'000 % 60, 2);
  out[16] = ':';
  put(17, in_day / 1000 % 60, 2);
  out[19] = '.';
  put(20, in_day % 1000, 3);
  out[23] = 'Z';
  return std::string(out, 24);
}

std::optional<std::int64_t> parse_instant(std::string_view text) {
  auto ymd = parse_ymd(text);
  if (!ymd || text.size() < 19 || (text[10] != 'T' && text[10] != 't')) return std::nullopt;
  int hh = 0, mm = 0, ss = 0;
  if (!digits(text, 11, 2, hh) || text[13] != ':' || !digits(text, 14, 2, mm) || text[16] != ':' ||
      !digits(text, 17, 2, ss) || hh > 23 || mm > 59 || ss > 59) {
    return std::nullopt;
  }
  std::size_t pos = 19;
  std::int64_t fraction_ms = 0;
  if (pos < text.size() && text[pos] == '.') {
    std::size_t start = ++pos;
    int scale = 100;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // Digits are worth 100, 10 and 1 ms; from the fourth digit on scale is 0, so those digits
      // are read but add nothing.
      fraction_ms += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (pos == start) return std::nullopt;
  }
  std::int64_t offset_minutes = 0;
  if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    int sign = text[pos] == '-' ? -1 : 1;
    int oh = 0, om = 0;
    if (!digits(text, pos + 1, 2, oh)) return std::nullopt;
    pos += 3;
    if (pos < text.size() && text[pos] == ':') ++pos;
    // The offset's minutes are optional: "+05", "+0530" and "+05:30" are all read.
    if (pos < text.size()) {
      if (!digits(text, pos, 2, om)) return std::nullopt;
      pos += 2;
    }
    if (oh > 23 || om > 59) return std::nullopt;
    offset_minutes = sign * (oh * 60 + om);
  } else {
    return std::nullopt;  // an instant without a zone is ambiguous
  }
  if (pos != text.size()) return std::nullopt;
  auto day = date::sys_days{*ymd};
  // Example: "2024-03-04T10:00:00.5+01:00" gives that day's midnight plus 36,000,000 + 500 ms,
  // minus 3,600,000 ms for the offset.
  std::int64_t ms = std::chrono::duration_cast<milliseconds>(day.time_since_epoch()).count() +
                    ((hh * 60 + mm) * 60 + ss) * 1000LL + fraction_ms -
                    offset_minutes * 60 * 1000LL;
  return ms;
}

std::optional<date::local_days> parse_date(std::string_view text) {
  if (text.size() != 10) return std::nullopt;
  auto ymd = parse_ymd(text);
  if (!ymd) return std::nullopt;
  return date::local_days{*ymd};
}

std::string format_date(date::local_days day) {
  return date::format("%F", day);
}

const date::time_zone* find_zone(std::string_view name) {
  // Such names are turned away before the zone database is asked; a name the database does not
  // know raises an exception, which also ends in nullptr.
  if (name.empty() || name.size() > 64 || name.front() == '/' ||
      name.find("..") != std::string_view::npos) {
    return nullptr;
  }
  try {
    return date::locate_zone(std::string(name));
  } catch (const std::exception&) {
    return nullptr;
  }
}

date::local_days local_day_of(const date::time_zone* zone, std::int64_t ms) {
  date::sys_time<milliseconds> tp{milliseconds{ms}};
  // Shifts the instant into local time, then drops the time of day.
  return date::floor<date::days>(zone->to_local(tp));
}

std::int64_t start_of_day(const date::time_zone* zone, date::local_days day) {
  // When midnight occurs twice, earliest picks the first of the two instants.
  auto tp = zone->to_sys(day, date::choose::earliest);
  return std::chrono::duration_cast<milliseconds>(tp.time_since_epoch()).count();
}

Range day_range(const date::time_zone* zone, date::local_days day) {
  // The end is the next day's start, so a day with a clock change can span more or less than 24
  // hours.
  return {start_of_day(zone, day), start_of_day(zone, day + date::days{1})};
}

}  // namespace hourloom::server::domain
