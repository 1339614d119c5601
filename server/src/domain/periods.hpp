#pragma once

#include <date/date.h>

#include <optional>
#include <string>
#include <string_view>

#include "domain/goals.hpp"

namespace hourloom::server::domain {

enum class PeriodType { kDay, kWeek, kMonth, kQuarter, kYear, kCustom };

std::optional<PeriodType> period_type_from(std::string_view text);

// A run of whole local days, both ends included.
struct Period {
  date::local_days first;
  date::local_days last;

  bool operator==(const Period&) const = default;
};

// The period of a type that holds `day`. Weeks start on `week_start_day` (0 = Sunday ... 6).
Period period_containing(PeriodType type, date::local_days day, int week_start_day);
// The period `steps` periods away (negative: earlier) from the one holding `day`.
Period period_shifted(PeriodType type, date::local_days day, int week_start_day, int steps);

// "Mon, Mar 4, 2024", "Mar 4 – 10, 2024", "March 2024", "Q1 2024", "2024",
// "Mar 4, 2024 – Apr 2, 2024" (custom).
std::string period_label(PeriodType type, const Period& period);
// Axis labels of history charts: "Mar 4" for days and weeks, "Mar 2024" for months.
std::string history_label(PeriodType type, const Period& period);

// The sum of a goal's daily targets over the period, counting days that have one; nothing when
// no day does.
std::optional<int> goal_minutes(const Goal& goal, const Period& period);

}  // namespace hourloom::server::domain
