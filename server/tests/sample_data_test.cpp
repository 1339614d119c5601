/*
 * Starts a server with sample data switched on, signs up an account in the America/New_York zone,
 * and reads what the seeding produced back through the HTTP API. It checks five areas with Work
 * first, and an activity tree of two levels with exactly one non-trackable group. At least two
 * activities are split across assignments, and the goals cover every goal type and period type. It
 * also checks one tile per trackable activity, finished entries that form a consistent timeline
 * across each of the last seven local days, and weekly statistics in both groupings that are not
 * empty.
 */
#include <gtest/gtest.h>

#include <set>

#include "domain/time.hpp"
#include "domain/timeline.hpp"
#include "support/accounts.hpp"
#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;
using server::domain::parse_instant;

TEST(SampleData, ANewAccountStartsWithAWeekOfLife) {
  TestServer server({}, TestServer::SampleData::kOn);
  HttpClient client(server.port());
  auto account = sign_up(client, "America/New_York");

  auto areas = client.get("/api/areas/", account.access).json.as_array();
  ASSERT_EQ(areas.size(), 5u);
  EXPECT_EQ(areas[0].at("name"), "Work");

  auto activities = client.get("/api/activities/", account.access).json.as_array();
  std::set<std::int64_t> ids, parents;
  std::set<std::string> goal_types, periods;
  int groups = 0, split = 0;
  // All ids are gathered in a first pass, so a parent listed after its child still passes the
  // check at 272.
  for (const auto& a : activities) ids.insert(a.at("id").as_int64());
  for (const auto& a : activities) {
    if (!a.at("parent_id").is_null()) {
      parents.insert(a.at("parent_id").as_int64());
      EXPECT_TRUE(ids.count(a.at("parent_id").as_int64()));
    }
    if (!a.at("trackable").as_bool()) ++groups;
    if (a.at("assignments").as_array().size() > 1) ++split;
    if (a.at("goal").is_object()) {
      goal_types.insert(std::string(a.at("goal").at("goalType").as_string()));
      periods.insert(std::string(a.at("goal").at("periodType").as_string()));
    }
  }
  EXPECT_GE(activities.size(), 10u);
  EXPECT_EQ(groups, 1);
  EXPECT_GE(split, 2);
  EXPECT_FALSE(parents.empty());
  // Two levels: no parent has a parent of its own.
  for (const auto& a : activities) {
    if (parents.count(a.at("id").as_int64())) {
      EXPECT_TRUE(a.at("parent_id").is_null());
    }
  }
  EXPECT_EQ(goal_types, (std::set<std::string>{"minimum", "maximum", "exact"}));
  EXPECT_EQ(periods, (std::set<std::string>{"daily", "workday", "weekend", "weekly", "monthly"}));

  auto tiles = client.get("/api/tile-positions/", account.access).json.as_array();
  // Tiles exist only for trackable activities: `groups` counts the non-trackable ones, so 12
  // activities with 1 group must give 11 tiles.
  EXPECT_EQ(tiles.size(), activities.size() - groups);

  // Finished entries on each of the seven days before today, none running, none ahead.
  auto entries = client.get("/api/time-tracking/entries/", account.access).json.as_array();
  std::vector<server::domain::timeline::Entry> list;
  // This must be the zone passed to sign_up, or an entry near midnight would be counted on the
  // wrong local day.
  const auto* zone = server::domain::find_zone("America/New_York");
  std::set<date::local_days> days;
  for (const auto& e : entries) {
    ASSERT_FALSE(e.at("end_time").is_null());
    auto start = *parse_instant(e.at("start_time").as_string());
    auto end = *parse_instant(e.at("end_time").as_string());
    EXPECT_LE(end, server::domain::now_ms());
    list.push_back({e.at("id").as_int64(), e.at("activity_id").as_int64(), start, end});
    days.insert(server::domain::local_day_of(zone, start));
  }
  EXPECT_TRUE(server::domain::timeline::consistent(list));
  auto today = server::domain::local_day_of(zone, server::domain::now_ms());
  // Only days 1 to 7 before today are required; today may hold no entries.
  for (int back = 1; back <= 7; ++back) EXPECT_TRUE(days.count(today - date::days(back))) << back;
  // A body of "null" means the account has no running entry.
  EXPECT_EQ(client.get("/api/time-tracking/current/", account.access).body, "null");

  // Last week's statistics have something to show, in both groupings.
  auto yesterday = server::domain::format_date(today - date::days(1));
  for (const char* group : {"activity", "area"}) {
    auto stats = client.get(
        std::string("/api/statistics/?period_type=week&group_by=") + group + "&date=" + yesterday,
        account.access);
    EXPECT_GT(stats.json.at("total_minutes").to_number<double>(), 0) << group;
    EXPECT_FALSE(stats.json.at("items").as_array().empty()) << group;
  }
}

}  // namespace
}  // namespace hourloom::test
