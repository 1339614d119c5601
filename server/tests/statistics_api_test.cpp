#include <gtest/gtest.h>

#include "domain/time.hpp"
#include "support/accounts.hpp"
#include "support/database_access.hpp"
#include "support/http_client.hpp"
#include "support/test_server.hpp"
#include "support/ws_client.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;
using server::domain::format_instant;
using server::domain::now_ms;
using server::domain::parse_instant;

constexpr std::int64_t kMinute = 60'000;

class StatisticsApi : public ::testing::Test {
 protected:
  TestServer server;
  HttpClient client{server.port()};
  Account account = sign_up(client);

  std::int64_t area(const std::string& name, const std::string& color) {
    return client
        .post("/api/areas/", json::object{{"name", name}, {"color", color}}, account.access)
        .json.at("id")
        .as_int64();
  }
  std::int64_t activity(json::object body) {
    auto r = client.post("/api/activities/", body, account.access);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json.at("id").as_int64();
  }
  void entry(std::int64_t activity_id, const char* start, const char* end) {
    auto r = client.post(
        "/api/time-tracking/create-entry/",
        json::object{{"activity_id", activity_id}, {"start_time", start}, {"end_time", end}},
        account.access);
    ASSERT_EQ(r.status, 201) << r.body;
  }
  HttpResult get(const std::string& path) { return client.get(path, account.access); }

  // "name minutes percentage" per item.
  static std::vector<std::string> rows(const HttpResult& r) {
    std::vector<std::string> out;
    for (const auto& item : r.json.at("items").as_array()) {
      char buffer[128];
      std::snprintf(buffer, sizeof buffer, "%s %g %g", item.at("name").as_string().c_str(),
                    item.at("minutes").to_number<double>(),
                    item.at("percentage").to_number<double>());
      out.push_back(buffer);
    }
    return out;
  }
};

using Strings = std::vector<std::string>;

// Berlin, the week of 25-31 March 2024, which ends with the change to summer time.
class StatisticsFixture : public StatisticsApi {
 protected:
  std::int64_t work = 0, health = 0, code = 0, walk = 0, read = 0;

  void SetUp() override {
    client.patch("/api/auth/profile/", json::object{{"timezone", "Europe/Berlin"}}, account.access);
    work = area("Work", "#3b82f6");
    health = area("Health", "#10b981");
    code = activity(
        {{"name", "Code"},
         {"icon", "icon:coding"},
         {"icon_color", "#123456"},
         {"assignments", json::array{json::object{{"area_id", work}, {"percentage", 100}}}}});
    walk = activity(
        {{"name", "Walk"},
         {"assignments", json::array{json::object{{"area_id", work}, {"percentage", 60}},
                                     json::object{{"area_id", health}, {"percentage", 40}}}}});
    read = activity({{"name", "Read"}, {"icon", "\xF0\x9F\x93\x9A"}});
    entry(code, "2024-03-24T21:30:00Z", "2024-03-25T00:00:00Z");  // Sun 22:30 - Mon 01:00
    entry(walk, "2024-03-26T09:00:00Z", "2024-03-26T10:00:00Z");
    entry(read, "2024-03-27T19:00:00Z", "2024-03-27T19:30:00Z");
    entry(code, "2024-03-31T00:00:00Z", "2024-03-31T02:00:00Z");  // 01:00 - 04:00 local, 2 hours
    entry(code, "2024-03-31T21:30:00Z", "2024-03-31T22:30:00Z");  // Sun 23:30 - Mon 00:30
  }
};

TEST_F(StatisticsFixture, EveryPeriodTypeClipsAtItsEdges) {
  struct Case {
    std::string query;
    const char* label;
    double total;
    Strings items;
  };
  const Case cases[] = {
      {"period_type=week&date=2024-03-27",
       "Mar 25 \u2013 31, 2024",
       300,
       {"Code 210 70", "Walk 60 20", "Read 30 10"}},
      {"period_type=week&date=2024-03-27&week_start_day=0",
       "Mar 24 \u2013 30, 2024",
       240,
       {"Code 150 62.5", "Walk 60 25", "Read 30 12.5"}},
      {"period_type=day&date=2024-03-31", "Sun, Mar 31, 2024", 150, {"Code 150 100"}},
      {"period_type=month&date=2024-03-15",
       "March 2024",
       390,
       {"Code 300 76.9", "Walk 60 15.4", "Read 30 7.7"}},
      {"period_type=quarter&date=2024-02-01",
       "Q1 2024",
       390,
       {"Code 300 76.9", "Walk 60 15.4", "Read 30 7.7"}},
      {"period_type=year&date=2024-12-31",
       "2024",
       420,
       {"Code 330 78.6", "Walk 60 14.3", "Read 30 7.1"}},
      {"period_type=custom&start_date=2024-03-26&end_date=2024-03-27",
       "Mar 26, 2024 \u2013 Mar 27, 2024",
       90,
       {"Walk 60 66.7", "Read 30 33.3"}},
      {"period_type=day&date=2024-03-28", "Thu, Mar 28, 2024", 0, {}},
  };
  for (const auto& c : cases) {
    auto r = get("/api/statistics/?group_by=activity&" + c.query);
    ASSERT_EQ(r.status, 200) << c.query << r.body;
    EXPECT_EQ(r.json.at("period").at("label"), json::string(c.label)) << c.query;
    EXPECT_EQ(r.json.at("total_minutes").to_number<double>(), c.total) << c.query;
    EXPECT_EQ(rows(r), c.items) << c.query;
  }
}

TEST_F(StatisticsFixture, ColoursIconsAndAreaShares) {
  auto activities = get("/api/statistics/?group_by=activity&period_type=week&date=2024-03-27");
  const auto& items = activities.json.at("items").as_array();
  EXPECT_EQ(items[0].at("color"), "#3b82f6");  // its one area
  EXPECT_EQ(items[0].at("gradient_colors"), nullptr);
  EXPECT_EQ(items[0].at("icon"), "icon:coding");
  EXPECT_EQ(items[0].at("icon_color"), "#123456");
  EXPECT_EQ(items[1].at("color"), "#3b82f6");  // the first of two areas, with both as a gradient
  EXPECT_EQ(json::serialize(items[1].at("gradient_colors")), R"(["#3b82f6","#10b981"])");
  // No areas and no icon colour: the palette colour at the activity's id (3 here).
  ASSERT_EQ(read, 3);
  EXPECT_EQ(items[2].at("color"), "#6366f1");
  EXPECT_EQ(activities.json.at("period").at("start"), "2024-03-25");
  EXPECT_EQ(activities.json.at("period").at("end"), "2024-03-31");

  auto areas = get("/api/statistics/?group_by=area&period_type=week&date=2024-03-27");
  EXPECT_EQ(rows(areas), (Strings{"Work 246 82", "Unassigned 30 10", "Health 24 8"}));
  EXPECT_EQ(areas.json.at("items").at(1).at("id"), 0);
  EXPECT_EQ(areas.json.at("items").at(1).at("color"), "#9ca3af");

  // Without areas in use, assignments neither colour activities nor count for areas.
  client.patch("/api/auth/profile/", json::object{{"use_areas", false}}, account.access);
  areas = get("/api/statistics/?group_by=area&period_type=week&date=2024-03-27");
  EXPECT_EQ(rows(areas), (Strings{"Unassigned 300 100"}));
}

TEST_F(StatisticsApi, TheRunningEntryCountsUpToNow) {
  auto a = activity({{"name", "Now"}});
  sql(server.database(),
      "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, created_at, "
      "updated_at) "
      "VALUES (" +
          std::to_string(account.user_id) + ", " + std::to_string(a) + ", " +
          std::to_string(now_ms() - 10 * kMinute) + ", NULL, 0, 0)");
  auto r = get("/api/statistics/?period_type=week");
  ASSERT_EQ(r.json.at("items").as_array().size(), 1u);
  EXPECT_NEAR(r.json.at("items").at(0).at("minutes").to_number<double>(), 10.0, 0.2);
}

TEST_F(StatisticsApi, RefusedQueries) {
  struct Case {
    const char* query;
    const char* key;
    int status;
  };
  const Case cases[] = {
      {"/api/statistics/?period_type=custom&start_date=2024-03-02&end_date=2024-03-01", "end_date",
       400},
      {"/api/statistics/?period_type=custom&start_date=2024-03-02", "end_date", 400},
      {"/api/statistics/?period_type=custom&end_date=2024-03-02", "start_date", 400},
      {"/api/statistics/?period_type=custom&start_date=2024-02-30&end_date=2024-03-02",
       "start_date", 400},
      {"/api/statistics/?period_type=fortnight", "period_type", 400},
      {"/api/statistics/?group_by=mood", "group_by", 400},
      {"/api/statistics/?period_type=week&week_start_day=7", "week_start_day", 400},
      {"/api/statistics/?period_type=day&date=yesterday", "date", 400},
      {"/api/statistics/history/?item_type=activity&period_type=day", "item_id", 400},
      {"/api/statistics/history/?item_type=activity&item_id=999999", "detail", 404},
      {"/api/statistics/history/?item_type=area&item_id=999999", "detail", 404},
      {"/api/statistics/history/?item_type=thing&item_id=1", "item_type", 400},
      {"/api/statistics/history/?item_type=area&item_id=0&count=367", "count", 400},
      {"/api/statistics/history/?item_type=area&item_id=0&count=0", "count", 400},
      {"/api/statistics/history/?item_type=area&item_id=0&offset=-1", "offset", 400},
      {"/api/statistics/history/?item_type=area&item_id=0&period_type=year", "period_type", 400},
  };
  for (const auto& c : cases) {
    auto r = get(c.query);
    EXPECT_EQ(r.status, c.status) << c.query << r.body;
    EXPECT_FALSE(r.first_error(c.key).empty()) << c.query << r.body;
  }
}

TEST_F(StatisticsApi, HistoryWithOffsetsAndGoals) {
  auto a = activity(
      {{"name", "Run"},
       {"goal",
        json::object{{"goalType", "minimum"}, {"periodType", "workday"}, {"targetMinutes", 60}}}});
  auto b = activity({{"name", "Other"}});
  const std::int64_t day = 86'400'000;
  const std::int64_t midnight = now_ms() / day * day;  // the account's zone is UTC
  auto at = [&](std::int64_t days_back, std::int64_t minute) {
    return format_instant(midnight - days_back * day + minute * kMinute);
  };
  entry(a, at(1, 600).c_str(), at(1, 630).c_str());  // 30 minutes yesterday
  entry(a, at(2, 600).c_str(), at(2, 645).c_str());  // 45 minutes the day before
  entry(b, at(2, 700).c_str(), at(2, 800).c_str());

  auto days = get("/api/statistics/history/?item_type=activity&item_id=" + std::to_string(a) +
                  "&period_type=day&count=3");
  ASSERT_EQ(days.status, 200) << days.body;
  EXPECT_EQ(days.json.at("goal_type"), "minimum");
  const auto& points = days.json.at("data_points").as_array();
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].at("minutes").to_number<double>(), 45);
  EXPECT_EQ(points[1].at("minutes").to_number<double>(), 30);
  EXPECT_EQ(points[2].at("minutes").to_number<double>(), 0);
  EXPECT_EQ(points[2].at("start_date"),
            json::string(server::domain::format_date(
                server::domain::local_day_of(server::domain::find_zone("UTC"), now_ms()))));
  for (const auto& p : points) {
    // Workday goals: 60 on weekdays, none at the weekend.
    auto weekday =
        date::weekday{*server::domain::parse_date(p.at("start_date").as_string())}.iso_encoding();
    if (weekday >= 6) {
      EXPECT_EQ(p.at("goal_minutes"), nullptr);
    } else {
      EXPECT_EQ(p.at("goal_minutes"), 60);
    }
  }
  auto shifted = get("/api/statistics/history/?item_type=activity&item_id=" + std::to_string(a) +
                     "&period_type=day&count=2&offset=1");
  EXPECT_EQ(shifted.json.at("data_points").at(0).at("minutes").to_number<double>(), 45);
  EXPECT_EQ(shifted.json.at("data_points").at(1).at("minutes").to_number<double>(), 30);

  auto weeks = get("/api/statistics/history/?item_type=activity&item_id=" + std::to_string(a) +
                   "&period_type=week&count=12");
  EXPECT_EQ(weeks.json.at("data_points").as_array().size(), 12u);
  EXPECT_EQ(weeks.json.at("data_points").at(0).at("goal_minutes"), 300);
  auto months = get("/api/statistics/history/?item_type=activity&item_id=" + std::to_string(a) +
                    "&period_type=month");
  EXPECT_EQ(months.json.at("data_points").as_array().size(), 12u);
  double total = 0;
  for (const auto& p : months.json.at("data_points").as_array())
    total += p.at("minutes").to_number<double>();
  EXPECT_EQ(total, 75);

  // Areas have no goal; time without areas is area 0.
  auto unassigned =
      get("/api/statistics/history/?item_type=area&item_id=0&period_type=day&count=3");
  EXPECT_EQ(unassigned.json.at("goal_type"), nullptr);
  EXPECT_EQ(unassigned.json.at("data_points").at(0).at("minutes").to_number<double>(), 145);
  EXPECT_EQ(unassigned.json.at("data_points").at(0).at("goal_minutes"), nullptr);
}

TEST_F(StatisticsApi, GoalTargetsPerDayWeekAndMonth) {
  auto daily = activity(
      {{"name", "Daily"},
       {"goal",
        json::object{{"goalType", "minimum"}, {"periodType", "daily"}, {"targetMinutes", 30}}}});
  activity(
      {{"name", "Weekend"},
       {"goal",
        json::object{{"goalType", "maximum"}, {"periodType", "weekend"}, {"targetMinutes", 90}}}});
  activity({{"name", "No goal"}});
  auto names = [&](const std::string& path, const char* field) {
    Strings out;
    auto r = get(path);
    EXPECT_EQ(r.status, 200) << r.body;
    for (const auto& a : r.json.as_array()) {
      out.push_back(std::string(a.at("name").as_string()) + " " +
                    std::to_string(a.at(field).as_int64()));
    }
    return out;
  };
  EXPECT_EQ(names("/api/activities/by-date/?date=2024-03-06", "dailyGoalMinutes"),
            (Strings{"Daily 30"}));
  EXPECT_EQ(names("/api/activities/by-date/?date=2024-03-09", "dailyGoalMinutes"),
            (Strings{"Daily 30", "Weekend 90"}));
  EXPECT_EQ(names("/api/activities/by-week/?date=2024-03-06", "weeklyGoalMinutes"),
            (Strings{"Daily 210", "Weekend 180"}));
  // A week from Wednesday (6 Mar) to Tuesday holds one weekend either way.
  EXPECT_EQ(names("/api/activities/by-week/?date=2024-03-06&week_start_day=3", "weeklyGoalMinutes"),
            (Strings{"Daily 210", "Weekend 180"}));
  EXPECT_EQ(names("/api/activities/by-month/?date=2024-02-10", "monthlyGoalMinutes"),
            (Strings{"Daily 870", "Weekend 720"}));
  EXPECT_EQ(get("/api/activities/by-date/").status, 400);
  EXPECT_EQ(get("/api/activities/by-week/?date=2024-03-06&week_start_day=9").status, 400);
  auto one = get("/api/activities/by-date/?date=2024-03-06").json.at(0);
  EXPECT_EQ(one.at("id"), daily);
  EXPECT_TRUE(one.as_object().contains("todayTrackedTime"));
}

TEST_F(StatisticsApi, ClearAllDataKeepsTheAccount) {
  auto a = activity({{"name", "A"}});
  area("Work", "#3b82f6");
  entry(a, "2024-03-01T10:00:00Z", "2024-03-01T11:00:00Z");
  auto running =
      client.post("/api/time-tracking/start/", json::object{{"activity_id", a}}, account.access);
  WsClient live(server.port(), account.access);
  for (json::value word : {json::value("Delete"), json::value(nullptr), json::value(1)}) {
    auto refused = client.post("/api/auth/clear-all-data/", json::object{{"confirmation", word}},
                               account.access);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.first_error("confirmation"), "Type \"delete\" to confirm.");
  }
  EXPECT_EQ(get("/api/activities/").json.as_array().size(), 1u);
  ASSERT_EQ(client
                .post("/api/auth/clear-all-data/", json::object{{"confirmation", "delete"}},
                      account.access)
                .status,
            200);
  auto event = live.next_of("entry_deleted");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->at("entry_id"), running.json.at("id"));
  for (const char* path :
       {"/api/activities/", "/api/areas/", "/api/tile-positions/", "/api/time-tracking/entries/"}) {
    EXPECT_EQ(get(path).json.as_array().size(), 0u) << path;
  }
  EXPECT_EQ(get("/api/auth/profile/").status, 200);
  EXPECT_TRUE(live.next_of("pong", std::chrono::milliseconds(1)) == std::nullopt);
}

TEST_F(StatisticsApi, DeleteAccountEndsEverything) {
  auto a = activity({{"name", "A"}});
  client.post("/api/time-tracking/start/", json::object{{"activity_id", a}}, account.access);
  WsClient live(server.port(), account.access);
  EXPECT_EQ(
      client.post("/api/auth/delete-account/", json::object{{"confirmation", "no"}}, account.access)
          .status,
      400);
  ASSERT_EQ(client
                .post("/api/auth/delete-account/", json::object{{"confirmation", "delete"}},
                      account.access)
                .status,
            200);
  EXPECT_TRUE(live.next_of("entry_deleted"));
  EXPECT_TRUE(live.wait_closed());
  EXPECT_EQ(get("/api/auth/profile/").status, 401);
  EXPECT_EQ(client.post("/api/token/refresh/", json::object{{"refresh", account.refresh}}).status,
            401);
  EXPECT_EQ(client
                .post("/api/auth/login/",
                      json::object{{"email", account.email}, {"password", account.password}})
                .status,
            401);
  // The address is free again.
  auto again = client.post("/api/auth/signup/", json::object{{"email", account.email},
                                                             {"password", "another pass"},
                                                             {"password_confirm", "another pass"},
                                                             {"turnstile_token", "t"}});
  EXPECT_EQ(again.status, 201) << again.body;
}

}  // namespace
}  // namespace hourloom::test
