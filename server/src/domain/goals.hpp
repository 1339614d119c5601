#pragma once

#include <date/date.h>

#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hourloom::server::domain {

// An activity's time goal. Schedules keep their keys in calendar order ("monday".."sunday",
// "1".."31" then "last"); a day without a key has no target.
struct Goal {
  std::string goal_type;    // "minimum", "maximum", "exact"
  std::string period_type;  // "daily", "workday", "weekend", "weekly", "monthly"
  int target_minutes = 0;
  std::string schedule_type;  // "weekly", "monthly", or empty for no schedule
  std::vector<std::pair<std::string, int>> schedule;

  bool operator==(const Goal&) const = default;
};

// The goal as it travels on the wire (camel-case keys).
boost::json::value goal_to_json(const Goal& goal);
// A checked goal, or the text of the first rule it breaks (shown under "goal").
std::variant<Goal, std::string> goal_from_json(const boost::json::value& value);

// Target minutes of a goal on one day, 0, or nothing (no goal that day).
std::optional<int> goal_target_for_day(const Goal& goal, date::year_month_day day);

}  // namespace hourloom::server::domain
