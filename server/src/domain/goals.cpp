/*
 * Converts activity goals between JSON and the Goal struct, and computes a goal's target for any
 * calendar day. goal_from_json checks the goal and period types. For weekly and monthly periods it
 * hands the goal to read_schedule, which rebuilds the schedule in calendar key order and sets the
 * target to the sum of its days. Other periods take a single targetMinutes. goal_to_json writes
 * the same shape back. goal_target_for_day gives fixed targets for daily, workday and weekend
 * goals, and looks days up in the schedule for weekly and monthly ones.
 */
#include "domain/goals.hpp"

#include <array>
#include <boost/json.hpp>
#include <string_view>

namespace hourloom::server::domain {
namespace json = boost::json;

namespace {

// One day in minutes, the upper limit for any single target.
constexpr int kMaxMinutes = 1440;
constexpr std::array<std::string_view, 7> kWeekdays = {
    "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
constexpr std::array<std::string_view, 3> kGoalTypes = {"minimum", "maximum", "exact"};
constexpr std::array<std::string_view, 5> kPeriodTypes = {"daily", "workday", "weekend", "weekly",
                                                          "monthly"};

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& options, std::string_view value) {
  for (auto option : options) {
    if (option == value) return true;
  }
  return false;
}

std::optional<int> minutes_value(const json::value& v) {
  // A JSON integer may arrive as int64 or as uint64, so both are checked. Negative values and
  // values above 1440 give nullopt.
  if (v.is_int64() && v.as_int64() >= 0 && v.as_int64() <= kMaxMinutes)
    return static_cast<int>(v.as_int64());
  if (v.is_uint64() && v.as_uint64() <= kMaxMinutes) return static_cast<int>(v.as_uint64());
  return std::nullopt;
}

bool is_integer(const json::value& v) {
  return v.is_int64() || v.is_uint64();
}

// Builds "1" through "31" followed by "last", the calendar order in which monthly keys are stored.
std::vector<std::string> monthly_keys() {
  std::vector<std::string> keys;
  for (int d = 1; d <= 31; ++d) keys.push_back(std::to_string(d));
  keys.emplace_back("last");
  return keys;
}

std::string capitalised(std::string_view text) {
  std::string out(text);
  // Only an ASCII lowercase first letter is raised, so "monday" becomes "Monday".
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

std::string day_label(bool weekly, const std::string& key) {
  if (weekly) return capitalised(key);
  // Monthly keys become "Day 5" or "Last day".
  return key == "last" ? "Last day" : "Day " + key;
}

// Reads a schedule of the period's type in its calendar key order.
std::variant<Goal, std::string> read_schedule(Goal goal, const json::value* custom) {
  const bool weekly = goal.period_type == "weekly";
  const std::string missing = weekly ? "Weekly schedule requires at least one day with a goal"
                                     : "Monthly schedule requires at least one date with a goal";
  // A missing schedule, a mismatched type and a missing schedule object all give the same
  // "requires" message.
  if (!custom || custom->is_null()) return missing;
  const json::object* object = custom->if_object();
  if (!object) return "The schedule must be an object.";
  const json::value* type = object->if_contains("type");
  // The type must equal the period, so a weekly goal cannot carry a monthly schedule.
  if (!type || !type->is_string() || type->as_string() != goal.period_type) return missing;
  const json::value* schedule = object->if_contains("schedule");
  if (!schedule || !schedule->is_object()) return missing;
  const json::object& days = schedule->as_object();

  std::vector<std::string> keys =
      weekly ? std::vector<std::string>(kWeekdays.begin(), kWeekdays.end()) : monthly_keys();
  // The first pass rejects unknown keys, and values that are not integers or are negative, before
  // any range check is made.
  for (const auto& [key, value] : days) {
    if (std::find(keys.begin(), keys.end(), std::string_view(key)) == keys.end()) {
      return "Unknown day \"" + std::string(key) + "\" in the schedule.";
    }
    if (!is_integer(value) || (value.is_int64() && value.as_int64() < 0)) {
      return day_label(weekly, std::string(key)) + " must be a whole number of minutes.";
    }
  }
  bool any = false;
  int total = 0;
  // The second pass walks keys in calendar order rather than JSON order, so goal.schedule comes
  // out ordered whatever the input order was. Days missing from the input are left out.
  for (const auto& key : keys) {
    const json::value* value = days.if_contains(key);
    if (!value) continue;
    auto minutes = minutes_value(*value);
    // Only values above 1440 reach this point, because negatives were rejected earlier. For
    // example, {"friday":0,"monday":600} stores monday 600 then friday 0, and the target is 600.
    if (!minutes) return day_label(weekly, key) + " cannot exceed 24 hours";
    // Zero days are stored, but at least one day must be positive.
    any = any || *minutes > 0;
    total += *minutes;
    goal.schedule.emplace_back(key, *minutes);
  }
  if (!any)
    return weekly ? "Select at least one day with a goal" : "Select at least one date with a goal";
  goal.schedule_type = goal.period_type;
  goal.target_minutes = total;
  return goal;
}

bool leap(int y) {
  // Gregorian leap rule: 2024 and 2000 are leap years, 1900 is not.
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

json::value goal_to_json(const Goal& goal) {
  json::object out;
  out["goalType"] = goal.goal_type;
  out["periodType"] = goal.period_type;
  out["targetMinutes"] = goal.target_minutes;
  // An empty schedule_type stands for no schedule and is written as null.
  if (goal.schedule_type.empty()) {
    out["customSchedule"] = nullptr;
  } else {
    json::object schedule;
    // Keys are inserted in the stored calendar order, and a Boost.JSON object keeps insertion
    // order.
    for (const auto& [key, minutes] : goal.schedule) schedule[key] = minutes;
    out["customSchedule"] =
        json::object{{"type", goal.schedule_type}, {"schedule", std::move(schedule)}};
  }
  return out;
}

std::variant<Goal, std::string> goal_from_json(const json::value& value) {
  const json::object* object = value.if_object();
  if (!object) return "The goal must be an object or null.";
  Goal goal;
  const json::value* goal_type = object->if_contains("goalType");
  if (!goal_type || !goal_type->is_string() || !one_of(kGoalTypes, goal_type->as_string())) {
    return "Goal type must be one of minimum, maximum or exact.";
  }
  goal.goal_type = goal_type->as_string();
  const json::value* period = object->if_contains("periodType");
  if (!period || !period->is_string() || !one_of(kPeriodTypes, period->as_string())) {
    return "Period must be one of daily, workday, weekend, weekly or monthly.";
  }
  goal.period_type = period->as_string();
  if (goal.period_type == "weekly" || goal.period_type == "monthly") {
    // For these periods any targetMinutes in the input is ignored; the target comes from the
    // schedule instead.
    return read_schedule(std::move(goal), object->if_contains("customSchedule"));
  }
  const json::value* target = object->if_contains("targetMinutes");
  // Non-integer numbers such as 30.5 also get this message.
  if (!target || !is_integer(*target)) return "Please set a target duration";
  auto minutes = minutes_value(*target);
  if (!minutes) {
    // Out-of-range values are split by sign only to choose the message.
    if (target->is_int64() && target->as_int64() < 0) return "Target duration cannot be negative";
    return "Target duration cannot exceed 24 hours";
  }
  goal.target_minutes = *minutes;
  return goal;
}

std::optional<int> goal_target_for_day(const Goal& goal, date::year_month_day day) {
  // The ISO encoding runs from 1 (Monday) to 7 (Sunday), so 6 and 7 are the weekend, and kWeekdays
  // is indexed at weekday - 1.
  const unsigned weekday = date::weekday{date::sys_days{day}}.iso_encoding();  // 1 = Monday
  const bool weekend = weekday >= 6;
  if (goal.period_type == "daily") return goal.target_minutes;
  if (goal.period_type == "workday")
    return weekend ? std::nullopt : std::optional(goal.target_minutes);
  if (goal.period_type == "weekend")
    return weekend ? std::optional(goal.target_minutes) : std::nullopt;
  // A key missing from the schedule counts as 0 minutes, not as "no goal".
  auto value_of = [&](std::string_view key) -> int {
    for (const auto& [k, minutes] : goal.schedule) {
      if (k == key) return minutes;
    }
    return 0;
  };
  if (goal.period_type == "weekly") {
    // A weekly period without a weekly schedule has no target.
    if (goal.schedule_type != "weekly") return std::nullopt;
    return value_of(kWeekdays[weekday - 1]);
  }
  if (goal.period_type == "monthly") {
    if (goal.schedule_type != "monthly") return std::nullopt;
    const int d = static_cast<int>(static_cast<unsigned>(day.day()));
    // A positive value set for the day itself always wins.
    if (int v = value_of(std::to_string(d)); v > 0) return v;
    const int y = static_cast<int>(day.year());
    const auto m = static_cast<unsigned>(day.month());
    static constexpr std::array<int, 12> kLengths = {31, 28, 31, 30, 31, 30,
                                                     31, 31, 30, 31, 30, 31};
    const int last = m == 2 && leap(y) ? 29 : kLengths[m - 1];
    // A day that is not the month's last, with no positive value of its own, gets 0.
    if (d != last) return 0;
    if (int v = value_of("last"); v > 0) return v;
    // On the last day, "last" is tried first, then days the month lacks, earliest first. For
    // example, 28 Feb 2023 with only "30":45 set returns 45.
    for (int later = last + 1; later <= 31; ++later) {
      if (int v = value_of(std::to_string(later)); v > 0) return v;
    }
    return 0;
  }
  // Any other period type has no goal on any day.
  return std::nullopt;
}

}  // namespace hourloom::server::domain
