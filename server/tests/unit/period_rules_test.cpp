#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "domain/periods.hpp"
#include "domain/time.hpp"

namespace hourloom::server::domain {
namespace {
using namespace date::literals;  // NOLINT: test-local literals

date::local_days day(date::year_month_day ymd) {
  return date::local_days{ymd};
}

TEST(PeriodRules, PeriodsAndTheirLabels) {
  struct Case {
    PeriodType type;
    date::year_month_day anchor;
    int week_start;
    date::year_month_day first, last;
    const char* label;
  };
  const Case cases[] = {
      {PeriodType::kDay, 2024_y / 3 / 4, 1, 2024_y / 3 / 4, 2024_y / 3 / 4, "Mon, Mar 4, 2024"},
      {PeriodType::kWeek, 2024_y / 3 / 6, 1, 2024_y / 3 / 4, 2024_y / 3 / 10,
       "Mar 4 \u2013 10, 2024"},
      {PeriodType::kWeek, 2024_y / 3 / 10, 1, 2024_y / 3 / 4, 2024_y / 3 / 10,
       "Mar 4 \u2013 10, 2024"},
      {PeriodType::kWeek, 2024_y / 3 / 10, 0, 2024_y / 3 / 10, 2024_y / 3 / 16,
       "Mar 10 \u2013 16, 2024"},
      {PeriodType::kWeek, 2024_y / 3 / 9, 6, 2024_y / 3 / 9, 2024_y / 3 / 15,
       "Mar 9 \u2013 15, 2024"},
      {PeriodType::kWeek, 2024_y / 4 / 2, 1, 2024_y / 4 / 1, 2024_y / 4 / 7,
       "Apr 1 \u2013 7, 2024"},
      {PeriodType::kWeek, 2024_y / 2 / 28, 1, 2024_y / 2 / 26, 2024_y / 3 / 3,
       "Feb 26 \u2013 Mar 3, 2024"},
      {PeriodType::kWeek, 2025_y / 1 / 1, 1, 2024_y / 12 / 30, 2025_y / 1 / 5,
       "Dec 30, 2024 \u2013 Jan 5, 2025"},
      {PeriodType::kMonth, 2024_y / 2 / 10, 1, 2024_y / 2 / 1, 2024_y / 2 / 29, "February 2024"},
      {PeriodType::kMonth, 2023_y / 2 / 10, 1, 2023_y / 2 / 1, 2023_y / 2 / 28, "February 2023"},
      {PeriodType::kQuarter, 2024_y / 3 / 4, 1, 2024_y / 1 / 1, 2024_y / 3 / 31, "Q1 2024"},
      {PeriodType::kQuarter, 2024_y / 11 / 30, 1, 2024_y / 10 / 1, 2024_y / 12 / 31, "Q4 2024"},
      {PeriodType::kYear, 2024_y / 3 / 4, 1, 2024_y / 1 / 1, 2024_y / 12 / 31, "2024"},
  };
  for (const auto& c : cases) {
    auto p = period_containing(c.type, day(c.anchor), c.week_start);
    EXPECT_EQ(p, (Period{day(c.first), day(c.last)})) << c.label;
    EXPECT_EQ(period_label(c.type, p), c.label);
  }
  EXPECT_EQ(period_label(PeriodType::kCustom, {day(2024_y / 3 / 4), day(2024_y / 4 / 2)}),
            "Mar 4, 2024 \u2013 Apr 2, 2024");
}

TEST(PeriodRules, ShiftingAndHistoryLabels) {
  const auto anchor = day(2024_y / 3 / 31);
  EXPECT_EQ(period_shifted(PeriodType::kDay, anchor, 1, -31),
            (Period{day(2024_y / 2 / 29), day(2024_y / 2 / 29)}));
  EXPECT_EQ(period_shifted(PeriodType::kWeek, anchor, 1, -1),
            (Period{day(2024_y / 3 / 18), day(2024_y / 3 / 24)}));
  // A month back from the 31st is all of February, never a day past its end.
  EXPECT_EQ(period_shifted(PeriodType::kMonth, anchor, 1, -1),
            (Period{day(2024_y / 2 / 1), day(2024_y / 2 / 29)}));
  EXPECT_EQ(period_shifted(PeriodType::kMonth, anchor, 1, -15),
            (Period{day(2022_y / 12 / 1), day(2022_y / 12 / 31)}));
  EXPECT_EQ(period_shifted(PeriodType::kMonth, anchor, 1, 1),
            (Period{day(2024_y / 4 / 1), day(2024_y / 4 / 30)}));
  EXPECT_EQ(history_label(PeriodType::kDay, {anchor, anchor}), "Mar 31");
  EXPECT_EQ(history_label(PeriodType::kWeek, period_containing(PeriodType::kWeek, anchor, 1)),
            "Mar 25");
  EXPECT_EQ(history_label(PeriodType::kMonth, period_containing(PeriodType::kMonth, anchor, 1)),
            "Mar 2024");
  EXPECT_EQ(*period_type_from("quarter"), PeriodType::kQuarter);
  EXPECT_FALSE(period_type_from("fortnight"));
}

Goal goal(const char* text) {
  return std::get<Goal>(goal_from_json(boost::json::parse(text)));
}

TEST(PeriodRules, GoalMinutesOverWeeksAndMonths) {
  const Goal daily = goal(R"({"goalType":"minimum","periodType":"daily","targetMinutes":30})");
  const Goal workday = goal(R"({"goalType":"minimum","periodType":"workday","targetMinutes":60})");
  const Goal weekend = goal(R"({"goalType":"maximum","periodType":"weekend","targetMinutes":90})");
  const Goal weekly = goal(R"({"goalType":"exact","periodType":"weekly",
      "customSchedule":{"type":"weekly","schedule":{"monday":45,"friday":15,"sunday":0}}})");
  const Goal monthly = goal(R"({"goalType":"minimum","periodType":"monthly",
      "customSchedule":{"type":"monthly","schedule":{"1":10,"15":20,"31":40}}})");
  const Goal last = goal(R"({"goalType":"minimum","periodType":"monthly",
      "customSchedule":{"type":"monthly","schedule":{"last":100,"30":5}}})");
  const Goal weekdays_only =
      goal(R"({"goalType":"minimum","periodType":"workday","targetMinutes":0})");
  auto week = [](date::year_month_day d) {
    return period_containing(PeriodType::kWeek, day(d), 1);
  };
  auto month = [](date::year_month_day d) {
    return period_containing(PeriodType::kMonth, day(d), 1);
  };
  struct Case {
    const char* name;
    const Goal* goal;
    Period period;
    std::optional<int> minutes;
  };
  const Case cases[] = {
      {"daily over a week", &daily, week(2024_y / 3 / 6), 210},
      {"workday over a week", &workday, week(2024_y / 3 / 6), 300},
      {"weekend over a week", &weekend, week(2024_y / 3 / 6), 180},
      {"weekend over a working day",
       &weekend,
       {day(2024_y / 3 / 6), day(2024_y / 3 / 6)},
       std::nullopt},
      {"workday at zero still counts as a target", &weekdays_only, week(2024_y / 3 / 6), 0},
      {"weekly schedule", &weekly, week(2024_y / 3 / 6), 60},
      {"weekly schedule over a month (five Mondays, four Fridays)", &weekly, month(2024_y / 4 / 1),
       5 * 45 + 4 * 15},
      {"daily over 31 days", &daily, month(2024_y / 3 / 1), 930},
      {"daily over 30 days", &daily, month(2024_y / 4 / 1), 900},
      {"daily over 28 days", &daily, month(2023_y / 2 / 1), 840},
      {"daily over 29 days", &daily, month(2024_y / 2 / 1), 870},
      {"monthly in a 31-day month", &monthly, month(2024_y / 3 / 1), 70},
      {"monthly, the 31st on a 30-day month's last day", &monthly, month(2024_y / 4 / 1), 70},
      {"monthly, the 31st on February 28th", &monthly, month(2023_y / 2 / 1), 70},
      {"last beats a later day", &last, month(2024_y / 3 / 1), 105},
      {"the 30th's own value on its day", &last, month(2024_y / 4 / 1), 5},
      {"last in February", &last, month(2024_y / 2 / 1), 100},
  };
  for (const auto& c : cases) EXPECT_EQ(goal_minutes(*c.goal, c.period), c.minutes) << c.name;
}

}  // namespace
}  // namespace hourloom::server::domain
