#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "domain/assignments.hpp"
#include "domain/goals.hpp"
#include "domain/ordering.hpp"
#include "domain/text_rules.hpp"
#include "domain/time.hpp"

namespace hourloom::server::domain {
namespace {
namespace json = boost::json;
using namespace date::literals;  // NOLINT: test-local literals

TEST(Instants, ParseAndFormat) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> ms;
  };
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"1970-01-01T00:00:00.123Z", 123},
      {"1970-01-01T00:00:00.123456Z", 123},
      {"1970-01-01T01:00:00+01:00", 0},
      {"1970-01-01T01:00:00+0100", 0},
      {"1969-12-31T19:00:00-05:00", 0},
      {"2024-02-29T12:00:00Z", 1709208000000},
      {"2023-02-29T12:00:00Z", std::nullopt},  // not a leap year
      {"2024-03-04T10:00:00", std::nullopt},   // no zone
      {"2024-03-04 10:00:00Z", std::nullopt},
      {"2024-03-04T24:00:00Z", std::nullopt},
      {"2024-03-04T10:00:00.Z", std::nullopt},
      {"2024-03-04T10:00:00Zjunk", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_instant(c.text), c.ms) << c.text;
  EXPECT_EQ(format_instant(1709208000123), "2024-02-29T12:00:00.123Z");
}

TEST(Dates, ParseRejectsAnythingButCalendarDays) {
  EXPECT_TRUE(parse_date("2024-02-29"));
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "2024-01-01T00:00", "x"}) {
    EXPECT_FALSE(parse_date(bad)) << bad;
  }
}

TEST(Zones, DayRangesFollowDaylightSaving) {
  const auto* berlin = find_zone("Europe/Berlin");
  ASSERT_NE(berlin, nullptr);
  // 31 March 2024 has 23 hours in Berlin, 27 October 2024 has 25.
  auto spring = day_range(berlin, date::local_days{2024_y / 3 / 31});
  auto autumn = day_range(berlin, date::local_days{2024_y / 10 / 27});
  EXPECT_EQ(spring.end - spring.start, 23 * 3600 * 1000LL);
  EXPECT_EQ(autumn.end - autumn.start, 25 * 3600 * 1000LL);
  EXPECT_EQ(format_instant(spring.start), "2024-03-30T23:00:00.000Z");
  EXPECT_EQ(local_day_of(berlin, *parse_instant("2024-03-30T23:30:00Z")),
            date::local_days{2024_y / 3 / 31});

  EXPECT_NE(find_zone("UTC"), nullptr);
  for (const char* bad : {"Mars/Base", "../etc/passwd", "/etc/localtime", "", "+05:30"}) {
    EXPECT_EQ(find_zone(bad), nullptr) << bad;
  }
}

TEST(TextRules, EmailAndColour) {
  for (const char* ok : {"a@b.co", "first.last+tag@example.org"})
    EXPECT_TRUE(is_valid_email(ok)) << ok;
  for (const char* bad : {"", "a@b", "@b.co", "a@.co", "a@b.", "a b@c.de", "a@b@c.de"}) {
    EXPECT_FALSE(is_valid_email(bad)) << bad;
  }
  EXPECT_EQ(email_key("  Mixed@Example.COM "), "mixed@example.com");
  EXPECT_TRUE(is_hex_color("#A1b2C3"));
  for (const char* bad : {"A1B2C3", "#a1b2c", "#a1b2c3d", "#g1b2c3", "red"})
    EXPECT_FALSE(is_hex_color(bad));
  EXPECT_EQ(character_count("Ünïcödé"), 7u);
}

TEST(Ordering, MoveAndDensity) {
  EXPECT_TRUE(is_dense({{5, 1}, {7, 0}, {9, 2}}));
  EXPECT_FALSE(is_dense({{5, 0}, {7, 2}}));
  EXPECT_FALSE(is_dense({{5, 0}, {7, 0}}));
  EXPECT_EQ(ordered_ids({{5, 1}, {7, 0}, {3, 1}}), (std::vector<std::int64_t>{7, 3, 5}));
  EXPECT_EQ(move_to({1, 2, 3, 4}, 1, 2), (std::vector<std::int64_t>{2, 3, 1, 4}));
  EXPECT_EQ(move_to({1, 2, 3, 4}, 4, 0), (std::vector<std::int64_t>{4, 1, 2, 3}));
  EXPECT_EQ(move_to({1, 2, 3}, 2, 99), (std::vector<std::int64_t>{1, 3, 2}));
  EXPECT_EQ(move_to({1, 2}, 9, 1), (std::vector<std::int64_t>{1, 9, 2}));
}

TEST(Assignments, RulesInOrder) {
  const std::set<std::int64_t> own = {1, 2, 3};
  struct Case {
    std::vector<Assignment> split;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{{1, 100}}, std::nullopt},
      {{{1, 60}, {2, 40}}, std::nullopt},
      {{{9, 100}}, "Area 9 does not exist."},
      {{{1, 50}, {1, 50}}, "Cannot assign the same area multiple times"},
      {{{1, 0}, {2, 100}}, "Each percentage must be between 1 and 100"},
      {{{1, 60}, {2, 30}}, "Total percentage must equal 100% (current: 90%)"},
  };
  for (const auto& c : cases) EXPECT_EQ(check_assignments(c.split, own), c.error);
}

TEST(Assignments, SpreadBackToAHundred) {
  struct Case {
    std::vector<int> shares, spread;
  };
  const Case cases[] = {
      {{30, 30}, {50, 50}},      {{40}, {100}},        {{20, 10, 10}, {50, 25, 25}},
      {{1, 1, 1}, {34, 33, 33}}, {{33, 33}, {50, 50}}, {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(spread_to_total(c.shares), c.spread);
}

Goal parse_ok(const char* text) {
  auto parsed = goal_from_json(json::parse(text));
  if (auto* error = std::get_if<std::string>(&parsed)) ADD_FAILURE() << text << ": " << *error;
  return std::get_if<Goal>(&parsed) ? std::get<Goal>(parsed) : Goal{};
}

TEST(Goals, ValidationMessages) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"([])", "The goal must be an object or null."},
      {R"({"goalType":"most","periodType":"daily","targetMinutes":10})",
       "Goal type must be one of minimum, maximum or exact."},
      {R"({"goalType":"minimum","periodType":"hourly","targetMinutes":10})",
       "Period must be one of daily, workday, weekend, weekly or monthly."},
      {R"({"goalType":"minimum","periodType":"daily"})", "Please set a target duration"},
      {R"({"goalType":"minimum","periodType":"daily","targetMinutes":1441})",
       "Target duration cannot exceed 24 hours"},
      {R"({"goalType":"minimum","periodType":"daily","targetMinutes":-1})",
       "Target duration cannot be negative"},
      {R"({"goalType":"exact","periodType":"weekly","targetMinutes":60})",
       "Weekly schedule requires at least one day with a goal"},
      {R"({"goalType":"exact","periodType":"weekly","customSchedule":{"type":"monthly","schedule":{"1":5}}})",
       "Weekly schedule requires at least one day with a goal"},
      {R"({"goalType":"exact","periodType":"weekly","customSchedule":{"type":"weekly","schedule":{"monday":0}}})",
       "Select at least one day with a goal"},
      {R"({"goalType":"exact","periodType":"weekly","customSchedule":{"type":"weekly","schedule":{"monday":1441}}})",
       "Monday cannot exceed 24 hours"},
      {R"({"goalType":"exact","periodType":"weekly","customSchedule":{"type":"weekly","schedule":{"funday":5}}})",
       "Unknown day \"funday\" in the schedule."},
      {R"({"goalType":"maximum","periodType":"monthly","customSchedule":{"type":"monthly","schedule":{"last":2000}}})",
       "Last day cannot exceed 24 hours"},
      {R"({"goalType":"maximum","periodType":"monthly","customSchedule":{"type":"monthly","schedule":{"32":5}}})",
       "Unknown day \"32\" in the schedule."},
      {R"({"goalType":"maximum","periodType":"monthly","customSchedule":null})",
       "Monthly schedule requires at least one date with a goal"},
  };
  for (const auto& c : cases) {
    auto parsed = goal_from_json(json::parse(c.json));
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.json;
    EXPECT_EQ(std::get<std::string>(parsed), c.error) << c.json;
  }
}

TEST(Goals, SchedulesAreSummedAndKeptInCalendarOrder) {
  auto weekly = parse_ok(
      R"({"goalType":"minimum","periodType":"weekly","targetMinutes":1,
          "customSchedule":{"type":"weekly","schedule":{"sunday":30,"monday":60,"wednesday":0}}})");
  EXPECT_EQ(weekly.target_minutes, 90);
  EXPECT_EQ(
      json::serialize(goal_to_json(weekly)),
      R"({"goalType":"minimum","periodType":"weekly","targetMinutes":90,)"
      R"("customSchedule":{"type":"weekly","schedule":{"monday":60,"wednesday":0,"sunday":30}}})");
  // A schedule sent with a day-based period is not kept.
  auto daily = parse_ok(
      R"({"goalType":"exact","periodType":"daily","targetMinutes":45,
          "customSchedule":{"type":"weekly","schedule":{"monday":60}}})");
  EXPECT_TRUE(daily.schedule_type.empty());
  EXPECT_EQ(goal_to_json(daily).as_object().at("customSchedule"), nullptr);
}

TEST(Goals, TargetForDay) {
  auto daily = parse_ok(R"({"goalType":"minimum","periodType":"daily","targetMinutes":30})");
  auto workday = parse_ok(R"({"goalType":"minimum","periodType":"workday","targetMinutes":30})");
  auto weekend = parse_ok(R"({"goalType":"minimum","periodType":"weekend","targetMinutes":30})");
  auto weekly = parse_ok(
      R"({"goalType":"minimum","periodType":"weekly",
          "customSchedule":{"type":"weekly","schedule":{"monday":60,"tuesday":0}}})");
  auto monthly = parse_ok(
      R"({"goalType":"minimum","periodType":"monthly",
          "customSchedule":{"type":"monthly","schedule":{"1":10,"31":40}}})");
  auto last = parse_ok(
      R"({"goalType":"minimum","periodType":"monthly",
          "customSchedule":{"type":"monthly","schedule":{"15":5,"last":20,"30":25}}})");
  const auto monday = 2024_y / 3 / 4, saturday = 2024_y / 3 / 9, wednesday = 2024_y / 3 / 6;
  struct Case {
    const Goal* goal;
    date::year_month_day day;
    std::optional<int> target;
  };
  const Case cases[] = {
      {&daily, saturday, 30},
      {&workday, monday, 30},
      {&workday, saturday, std::nullopt},
      {&weekend, saturday, 30},
      {&weekend, monday, std::nullopt},
      {&weekly, monday, 60},
      {&weekly, 2024_y / 3 / 5, 0},  // Tuesday chosen at 0
      {&weekly, wednesday, 0},       // not chosen
      {&monthly, 2024_y / 3 / 1, 10},
      {&monthly, 2024_y / 3 / 31, 40},
      {&monthly, 2024_y / 4 / 30, 40},  // the 31st falls back to a 30-day month's last day
      {&monthly, 2024_y / 2 / 29, 40},  // and to a leap February's
      {&monthly, 2023_y / 2 / 28, 40},
      {&monthly, 2024_y / 2 / 28, 0},  // not the last day in a leap year
      {&monthly, 2024_y / 3 / 30, 0},
      {&last, 2024_y / 3 / 31, 20},  // "last" wins over later day numbers
      {&last, 2024_y / 4 / 30, 25},  // the 30th's own value comes first
      {&last, 2024_y / 2 / 29, 20},
      {&last, 2024_y / 2 / 15, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(goal_target_for_day(*c.goal, c.day), c.target)
        << c.goal->period_type << " " << date::format("%F", date::sys_days{c.day});
  }
}

}  // namespace
}  // namespace hourloom::server::domain
