/*
 * Tests the timeline HTTP API and the live WebSocket channel end to end against an in-process
 * server. Each test gets a fresh server, a client and a signed-up account from the fixture. It
 * makes activities and entries through the API, checks the answers and the matching broadcast
 * events, and often ends by running the domain's consistency check on the stored entries.
 * LiveChannel reuses the fixture to test the channel's connection, message and access rules.
 */
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "domain/time.hpp"
#include "domain/timeline.hpp"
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

// Members are built in declaration order: the server, then a client on its port, then an account
// signed up through that client. The order of these three lines matters.
class TimelineApi : public ::testing::Test {
 protected:
  TestServer server;
  HttpClient client{server.port()};
  Account account = sign_up(client);

  // Passing trackable as false makes an activity that start and switch refuse as a group, as
  // CommandsRefuseWhatTheUserMayNotTrack shows.
  std::int64_t activity(const std::string& name, bool trackable = true) {
    auto r = client.post("/api/activities/", json::object{{"name", name}, {"trackable", trackable}},
                         account.access);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json.at("id").as_int64();
  }

  // Posts to /api/time-tracking/<path>. With no body given, an empty object is sent as "{}".
  HttpResult post(const std::string& path, json::object body = {}) {
    return client.post("/api/time-tracking/" + path, body, account.access);
  }

  // A finished entry made by hand, in minutes before now.
  std::int64_t entry(std::int64_t activity_id, std::int64_t start_ms, std::int64_t end_ms) {
    // Start and end are epoch milliseconds, formatted into the instant strings the API takes.
    auto r = post("create-entry/", {{"activity_id", activity_id},
                                    {"start_time", format_instant(start_ms)},
                                    {"end_time", format_instant(end_ms)}});
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json.at("entry").at("id").as_int64();
  }

  // Reads every entry back through the entries list and rebuilds domain Entries, with a null
  // end_time meaning the entry is running, so tests can check what the server actually stored with
  // timeline::consistent.
  std::vector<server::domain::timeline::Entry> stored() {
    std::vector<server::domain::timeline::Entry> out;
    auto r = client.get("/api/time-tracking/entries/", account.access);
    for (const auto& e : r.json.as_array()) {
      const auto& o = e.as_object();
      out.push_back({o.at("id").as_int64(), o.at("activity_id").as_int64(),
                     *parse_instant(o.at("start_time").as_string()),
                     o.at("end_time").is_null() ? std::nullopt
                                                : parse_instant(o.at("end_time").as_string())});
    }
    return out;
  }
};

// One minute in milliseconds, the unit of now_ms and format_instant.
constexpr std::int64_t kMinute = 60'000;

// Turns an expected instant into a JSON string with format_instant, so a comparison holds only
// when the server writes exactly the same text.
json::value iso(std::int64_t ms) {
  return json::value(format_instant(ms));
}

TEST_F(TimelineApi, StartSwitchStopAndTheirEvents) {
  auto read = activity("Read"), walk = activity("Walk");
  WsClient live(server.port(), account.access);
  ASSERT_TRUE(live.open());

  // A body of "null" means nothing is running.
  EXPECT_EQ(client.get("/api/time-tracking/current/", account.access).body, "null");
  auto started = post("start/", {{"activity_id", read}});
  ASSERT_EQ(started.status, 200) << started.body;
  EXPECT_EQ(started.json.at("activity_name"), "Read");
  EXPECT_EQ(started.json.at("is_active"), true);
  EXPECT_EQ(started.json.at("end_time"), nullptr);
  // next_of skips any other message types that arrive before this one.
  auto event = live.next_of("tracking_started");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->at("entry").at("id"), started.json.at("id"));

  // Starting what already runs changes nothing; starting another switches at one instant.
  EXPECT_EQ(post("start/", {{"activity_id", read}}).json.at("id"), started.json.at("id"));
  auto second = post("start/", {{"activity_id", walk}});
  event = live.next_of("tracking_switched");
  ASSERT_TRUE(event);
  // The old entry ends exactly where the new one starts, so there is no gap and no overlap.
  EXPECT_EQ(event->at("old_entry").at("end_time"), second.json.at("start_time"));
  EXPECT_EQ(event->at("new_entry").at("id"), second.json.at("id"));

  auto switched = post("switch/", {{"activity_id", read}});
  ASSERT_EQ(switched.status, 200) << switched.body;
  EXPECT_EQ(switched.json.at("old_entry").at("id"), second.json.at("id"));
  EXPECT_EQ(switched.json.at("old_entry").at("end_time"),
            switched.json.at("new_entry").at("start_time"));
  // switch/ broadcasts the same event type that start/ uses when it switches.
  ASSERT_TRUE(live.next_of("tracking_switched"));

  auto stopped = post("stop/");
  ASSERT_EQ(stopped.status, 200);
  EXPECT_EQ(stopped.json.at("is_active"), false);
  event = live.next_of("tracking_stopped");
  ASSERT_TRUE(event);
  // The entry that stopped is the one the last switch started.
  EXPECT_EQ(event->at("entry").at("id"), switched.json.at("new_entry").at("id"));

  // Stop with nothing running answers null and tells nobody; switch with nothing running starts.
  EXPECT_EQ(post("stop/").body, "null");
  auto fresh = post("switch/", {{"activity_id", walk}});
  EXPECT_EQ(fresh.json.at("old_entry"), nullptr);
  EXPECT_TRUE(live.next_of("tracking_started"));
  // Four entries: Read, Walk, Read from the switch, and Walk from the final switch. The stop with
  // nothing running added none.
  EXPECT_TRUE(server::domain::timeline::consistent(stored()));
  EXPECT_EQ(stored().size(), 4u);

  auto recent = client.get("/api/time-tracking/recent-activities/", account.access);
  // Recent activities list each activity once, newest first: Walk, then Read.
  EXPECT_EQ(json::serialize(recent.json),
            "[" + std::to_string(walk) + "," + std::to_string(read) + "]");
}

TEST_F(TimelineApi, CommandsRefuseWhatTheUserMayNotTrack) {
  auto group = activity("Group", false);
  auto other = sign_up(client);
  auto theirs = client.post("/api/activities/", json::object{{"name", "Theirs"}}, other.access)
                    .json.at("id")
                    .as_int64();
  struct Case {
    json::object body;
    const char* message;
  };
  // Refused inputs: a group, another user's activity, a string where an integer is needed, and no
  // activity at all. Each one is tried with both start and switch.
  const Case cases[] = {
      {{{"activity_id", group}}, "This activity is a group and cannot be tracked."},
      {{{"activity_id", theirs}}, "Activity not found."},
      {{{"activity_id", "1"}}, "A valid integer is required."},
      {{}, "This field is required."},
  };
  for (const auto& c : cases) {
    for (const char* command : {"start/", "switch/"}) {
      auto r = post(command, c.body);
      EXPECT_EQ(r.status, 400) << command << r.body;
      EXPECT_EQ(r.first_error("activity_id"), c.message);
    }
  }
  // None of the eight refused commands started anything.
  EXPECT_EQ(client.get("/api/time-tracking/current/", account.access).body, "null");
}

TEST_F(TimelineApi, EditsAnswerAndBroadcast) {
  auto a = activity("A"), b = activity("B");
  // The current minute minus 600 minutes. At 12:34:56 base is 02:34:00, so three one-hour entries
  // end seven hours before now.
  const std::int64_t base = (now_ms() / kMinute - 600) * kMinute;
  auto first = entry(a, base, base + 60 * kMinute);
  auto second = entry(b, base + 60 * kMinute, base + 120 * kMinute);
  auto third = entry(a, base + 120 * kMinute, base + 180 * kMinute);
  WsClient live(server.port(), account.access);

  // Moving the shared edge moves the neighbour too.
  auto adjusted = post("adjust-boundary/", {{"entry_id", first},
                                            {"boundary", "end"},
                                            {"new_time", format_instant(base + 30 * kMinute)},
                                            {"selected_date", "2024-01-01"}});
  ASSERT_EQ(adjusted.status, 200) << adjusted.body;
  // The first entry now spans base to base+30, and the second starts at base+30 instead of
  // base+60.
  EXPECT_EQ(adjusted.json.at("entry").at("end_time"), iso(base + 30 * kMinute));
  EXPECT_EQ(adjusted.json.at("adjacent_entry").at("id"), second);
  EXPECT_EQ(adjusted.json.at("adjacent_entry").at("start_time"), iso(base + 30 * kMinute));
  auto event = live.next_of("entries_adjusted");
  ASSERT_TRUE(event);
  // An adjust that only moves edges removes no entry.
  EXPECT_EQ(json::serialize(event->at("removed_entry_ids")), "[]");

  // Replacing B by A merges all three into the middle entry.
  auto replaced = post("replace-activity/",
                       {{"entry_id", second}, {"new_activity_id", a}, {"selected_date", "x"}});
  ASSERT_EQ(replaced.status, 200) << replaced.body;
  // Before this call the entries are A [base, base+30], B [base+30, base+120] and A [base+120,
  // base+180]. Making B an A turns all three into one span, base to base+180, that keeps the
  // middle entry's id and removes the other two.
  EXPECT_EQ(replaced.json.at("entry").at("id"), second);
  EXPECT_EQ(replaced.json.at("entry").at("start_time"), iso(base));
  EXPECT_EQ(replaced.json.at("entry").at("end_time"), iso(base + 180 * kMinute));
  EXPECT_EQ(json::serialize(replaced.json.at("merged_entry_ids")),
            "[" + std::to_string(first) + "," + std::to_string(third) + "]");
  ASSERT_TRUE(live.next_of("entry_activity_replaced"));

  // Splits that span at base+90 and makes the second part B, covering base+90 to base+180.
  auto split = post("split-entry/", {{"entry_id", second},
                                     {"split_time", format_instant(base + 90 * kMinute)},
                                     {"new_activity_id", b}});
  ASSERT_EQ(split.status, 200) << split.body;
  EXPECT_EQ(split.json.at("first_entry").at("end_time"), iso(base + 90 * kMinute));
  EXPECT_EQ(split.json.at("second_entry").at("activity_id"), b);
  ASSERT_TRUE(live.next_of("entry_split"));

  // From base+170 to base+200 overlaps the B part, which runs until base+180.
  auto overlap = post("create-entry/", {{"activity_id", a},
                                        {"start_time", format_instant(base + 170 * kMinute)},
                                        {"end_time", format_instant(base + 200 * kMinute)}});
  EXPECT_EQ(overlap.status, 400);
  EXPECT_EQ(overlap.first_error("detail"), "The new entry overlaps an existing entry.");
  // An end one minute after now is refused as lying in the future.
  auto future = post("create-entry/", {{"activity_id", a},
                                       {"start_time", format_instant(now_ms() + kMinute)},
                                       {"end_time", format_instant(now_ms() + 2 * kMinute)}});
  EXPECT_EQ(future.first_error("end_time"), "The end cannot be in the future.");
  // Starting exactly where the last entry ends is allowed, unlike the overlapping entry above.
  ASSERT_EQ(post("create-entry/", {{"activity_id", b},
                                   {"start_time", format_instant(base + 180 * kMinute)},
                                   {"end_time", format_instant(base + 200 * kMinute)}})
                .status,
            201);
  // The new B entry touches the B half of the split and merged with it.
  event = live.next_of("entry_created");
  ASSERT_TRUE(event);
  EXPECT_EQ(json::serialize(event->at("merged_entry_ids")),
            "[" + std::to_string(split.json.at("second_entry").at("id").as_int64()) + "]");

  // Patching a start through the REST route broadcasts the same entries_adjusted event as
  // adjust-boundary.
  auto patched = client.patch("/api/time-tracking/entries/" + std::to_string(second) + "/",
                              json::object{{"start_time", format_instant(base + 10 * kMinute)}},
                              account.access);
  ASSERT_EQ(patched.status, 200) << patched.body;
  EXPECT_EQ(patched.json.at("start_time"), iso(base + 10 * kMinute));
  ASSERT_TRUE(live.next_of("entries_adjusted"));

  // A deletion answers 204 with an empty body, and only the event names the removed id.
  EXPECT_EQ(client.del("/api/time-tracking/entries/" + std::to_string(second) + "/", account.access)
                .status,
            204);
  event = live.next_of("entry_deleted");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->at("entry_id"), second);
  EXPECT_TRUE(server::domain::timeline::consistent(stored()));
}

TEST_F(TimelineApi, RefusedEditsAndOtherUsersEntries) {
  auto a = activity("A");
  // Base is 100 minutes before the current minute, so "mine" ends 70 minutes before now and the
  // running entry starts later.
  const std::int64_t base = (now_ms() / kMinute - 100) * kMinute;
  auto mine = entry(a, base, base + 30 * kMinute);
  auto running = post("start/", {{"activity_id", a}}).json.at("id").as_int64();
  auto other = sign_up(client);
  HttpClient other_client(server.port());
  const std::string id = std::to_string(mine);

  struct Case {
    const char* name;
    HttpResult result;
    int status;
    const char* key;
  };
  // Each request runs while its element is built, in the order listed, before any check. Another
  // user's entries answer 404 in every case. Patching mine's end to now would cover the running
  // entry's start. A date that does not exist in the calendar and a reversed range are refused
  // under their own keys.
  const Case cases[] = {
      {"adjust, another user's entry",
       other_client.post(
           "/api/time-tracking/adjust-boundary/",
           json::object{
               {"entry_id", mine}, {"boundary", "end"}, {"new_time", format_instant(base)}},
           other.access),
       404, "detail"},
      {"delete, another user's entry",
       other_client.del("/api/time-tracking/entries/" + id + "/", other.access), 404, "detail"},
      {"patch, another user's entry",
       other_client.patch("/api/time-tracking/entries/" + id + "/",
                          json::object{{"activity_id", a}}, other.access),
       404, "detail"},
      {"split, another user's entry",
       other_client.post("/api/time-tracking/split-entry/",
                         json::object{{"entry_id", mine},
                                      {"split_time", format_instant(base + kMinute)},
                                      {"new_activity_id", a}},
                         other.access),
       404, "detail"},
      {"end of the running entry",
       post("adjust-boundary/",
            {{"entry_id", running}, {"boundary", "end"}, {"new_time", format_instant(base)}}),
       400, "boundary"},
      {"unknown boundary",
       post("adjust-boundary/",
            {{"entry_id", mine}, {"boundary", "middle"}, {"new_time", format_instant(base)}}),
       400, "boundary"},
      {"instant without zone",
       post("adjust-boundary/",
            {{"entry_id", mine}, {"boundary", "end"}, {"new_time", "2024-01-01T10:00:00"}}),
       400, "new_time"},
      {"split outside",
       post("split-entry/", {{"entry_id", mine},
                             {"split_time", format_instant(base + 31 * kMinute)},
                             {"new_activity_id", a}}),
       400, "split_time"},
      {"end before start",
       post("create-entry/", {{"activity_id", a},
                              {"start_time", format_instant(base)},
                              {"end_time", format_instant(base - kMinute)}}),
       400, "end_time"},
      {"patch into an overlap",
       client.patch("/api/time-tracking/entries/" + id + "/",
                    json::object{{"end_time", format_instant(now_ms())}}, account.access),
       400, "detail"},
      {"patch ends the running entry",
       client.patch("/api/time-tracking/entries/" + std::to_string(running) + "/",
                    json::object{{"end_time", format_instant(base + 50 * kMinute)}},
                    account.access),
       400, "end_time"},
      {"by-date without a date", client.get("/api/time-tracking/entries/by-date/", account.access),
       400, "date"},
      {"by-date with a bad date",
       client.get("/api/time-tracking/entries/by-date/?date=2024-02-30", account.access), 400,
       "date"},
      {"entries with reversed range",
       client.get("/api/time-tracking/entries/?start_date=2024-02-02&end_date=2024-02-01",
                  account.access),
       400, "end_date"},
  };
  // Each case must have the expected status and carry an error message under its key.
  for (const auto& c : cases) {
    EXPECT_EQ(c.result.status, c.status) << c.name << ": " << c.result.body;
    EXPECT_FALSE(c.result.first_error(c.key).empty()) << c.name << ": " << c.result.body;
  }
  // Only mine and the running entry remain, so none of the refused requests changed the timeline.
  EXPECT_EQ(stored().size(), 2u);
  EXPECT_TRUE(server::domain::timeline::consistent(stored()));
}

TEST_F(TimelineApi, DaysFollowTheUsersZoneAcrossMidnightAndDaylightSaving) {
  // The profile's zone decides where each listed day begins and ends.
  client.patch("/api/auth/profile/", json::object{{"timezone", "Europe/Berlin"}}, account.access);
  auto a = activity("Sleep");
  // 30 March 2024, 22:00 local (21:00 UTC) to 31 March 07:00 local (05:00 UTC, after the switch).
  auto night =
      entry(a, *parse_instant("2024-03-30T21:00:00Z"), *parse_instant("2024-03-31T05:00:00Z"));
  auto day = [&](const char* date) {
    return client.get(std::string("/api/time-tracking/entries/by-date/?date=") + date,
                      account.access);
  };
  // The entry crosses local midnight, so it appears on both local days and not on the day after.
  auto saturday = day("2024-03-30"), sunday = day("2024-03-31"), monday = day("2024-04-01");
  ASSERT_EQ(saturday.json.as_array().size(), 1u);
  ASSERT_EQ(sunday.json.as_array().size(), 1u);
  EXPECT_EQ(monday.json.as_array().size(), 0u);
  EXPECT_EQ(saturday.json.at(0).at("id"), night);
  EXPECT_EQ(saturday.json.at(0).at("duration"), 120);  // 22:00-24:00
  // Local midnight is 23:00 UTC, and the clocks skip an hour before 05:00 UTC, which leaves six
  // hours, or 360 minutes.
  EXPECT_EQ(sunday.json.at(0).at("duration"), 360);    // 00:00-07:00 on a 23-hour day
  // Listing by range uses the same local days.
  auto range = client.get("/api/time-tracking/entries/?start_date=2024-03-31&end_date=2024-03-31",
                          account.access);
  EXPECT_EQ(range.json.as_array().size(), 1u);
  // The range listing leaves duration null. Only by-date clips an entry to one day and gives its
  // minutes.
  EXPECT_EQ(range.json.at(0).at("duration"), nullptr);
  // Filtering by an activity id that matches nothing answers an empty list, not an error.
  auto filtered = client.get("/api/time-tracking/entries/?activity_id=999", account.access);
  EXPECT_EQ(filtered.json.as_array().size(), 0u);
}

TEST_F(TimelineApi, TodayStartTimeAndTodaysTotals) {
  auto a = activity("A");
  const std::int64_t day = 86'400'000;
  // The test account's zone is UTC, so rounding epoch milliseconds down to whole days gives local
  // midnight.
  const std::int64_t midnight = now_ms() / day * day;  // the user's zone is UTC
  // The entry ends one minute after midnight, and its end must not lie in the future, so the test
  // needs some margin past midnight.
  if (now_ms() - midnight < 2 * kMinute) GTEST_SKIP() << "too close to midnight";
  // Yesterday 23:00 until one minute after midnight: a minute of today.
  entry(a, midnight - 60 * kMinute, midnight + kMinute);
  auto list = client.get("/api/activities/", account.access);
  // Only the minute after midnight counts toward today. The 60 minutes before it belong to
  // yesterday.
  EXPECT_EQ(json::serialize(list.json.at(0).at("todayTrackedTime")),
            R"({"hours":0,"minutes":1,"seconds":0})");
  auto entries = client.get("/api/time-tracking/entries/", account.access);
  // The entry began yesterday, so its start within today is midnight.
  EXPECT_EQ(entries.json.at(0).at("today_start_time"), iso(midnight));
  // The running entry is left to the client's own clock.
  post("start/", {{"activity_id", a}});
  list = client.get("/api/activities/", account.access);
  // Unchanged: the server leaves the running entry out of today's total.
  EXPECT_EQ(json::serialize(list.json.at(0).at("todayTrackedTime")),
            R"({"hours":0,"minutes":1,"seconds":0})");
}

TEST_F(TimelineApi, ForcedActivityDeleteTellsThatTheRunningEntryIsGone) {
  auto a = activity("A");
  auto running = post("start/", {{"activity_id", a}}).json.at("id").as_int64();
  WsClient live(server.port(), account.access);
  // Without force, the delete answers how many entries use the activity (here 1).
  EXPECT_EQ(client.del("/api/activities/" + std::to_string(a) + "/", account.access)
                .json.at("time_entry_count"),
            1);
  ASSERT_EQ(
      client.del("/api/activities/" + std::to_string(a) + "/?force=true", account.access).status,
      204);
  // A forced delete removes the running entry too, and the channel announces that as
  // entry_deleted.
  auto event = live.next_of("entry_deleted");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->at("entry_id"), running);
  EXPECT_EQ(client.get("/api/time-tracking/current/", account.access).body, "null");
}

TEST_F(TimelineApi, StartNeverBeginsBeforeTheLatestEntryEnds) {
  // Stored data can lie ahead of the clock (the clock was set back since).
  auto a = activity("A");
  // The inserted entry lies one hour ahead. It runs from ahead minus one minute to ahead, and the
  // insert writes those times directly as milliseconds.
  const std::int64_t ahead = now_ms() + 60 * kMinute;
  sql(server.database(),
      "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, created_at, "
      "updated_at) "
      "VALUES (" +
          std::to_string(account.user_id) + ", " + std::to_string(a) + ", " +
          std::to_string(ahead - kMinute) + ", " + std::to_string(ahead) + ", 0, 0)");
  auto started = post("start/", {{"activity_id", a}});
  ASSERT_EQ(started.status, 200) << started.body;
  // Start begins where that entry ends, not at the clock's now.
  EXPECT_EQ(started.json.at("start_time"), iso(ahead));
  EXPECT_TRUE(server::domain::timeline::consistent(stored()));
}

// Six threads, each with its own HttpClient because one client is one connection, send 40 random
// commands each (240 in all) for the same account. Fixed seeds 1 to 6 make each thread's choices
// repeatable, though not how the threads interleave.
TEST_F(TimelineApi, ConcurrentCommandsKeepTheTimelineConsistent) {
  std::vector<std::int64_t> activities = {activity("A"), activity("B"), activity("C")};
  std::atomic<int> failures{0};
  auto worker = [&](unsigned seed) {
    std::mt19937 random(seed);
    HttpClient c(server.port());
    for (int i = 0; i < 40; ++i) {
      auto pick = activities[random() % activities.size()];
      HttpResult r;
      // 0 starts, 1 switches, 2 stops, 3 splits the running entry and 4 moves its start back.
      // Cases 3 and 4 send nothing when nothing runs, which leaves r at status 0.
      switch (random() % 5) {
        case 0:
          r = c.post("/api/time-tracking/start/", json::object{{"activity_id", pick}},
                     account.access);
          break;
        case 1:
          r = c.post("/api/time-tracking/switch/", json::object{{"activity_id", pick}},
                     account.access);
          break;
        case 2:
          // A nullptr body is serialized and sent as JSON null.
          r = c.post("/api/time-tracking/stop/", nullptr, account.access);
          break;
        case 3: {
          auto current = c.get("/api/time-tracking/current/", account.access);
          if (current.json.is_object()) {
            r = c.post("/api/time-tracking/split-entry/",
                       json::object{{"entry_id", current.json.at("id")},
                                    {"split_time", format_instant(now_ms() - 1)},
                                    {"new_activity_id", pick}},
                       account.access);
          }
          break;
        }
        default: {
          auto current = c.get("/api/time-tracking/current/", account.access);
          if (current.json.is_object()) {
            // Moves the running entry's start back to somewhere between 1.5 and 6.5 seconds ago
            // (1500 plus 0 to 4999 ms), which may run into the previous entry.
            r = c.post("/api/time-tracking/adjust-boundary/",
                       json::object{{"entry_id", current.json.at("id")},
                                    {"boundary", "start"},
                                    {"new_time",
                                     format_instant(now_ms() - 1500 -
                                                    static_cast<std::int64_t>(random() % 5000))}},
                       account.access);
          }
        }
      }
      // Refusals (a split at the very start, a raced entry) are fine; faults are not.
      if (r.status >= 500) ++failures;
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < 6; ++i) threads.emplace_back(worker, i + 1);
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  auto entries = stored();
  EXPECT_GT(entries.size(), 0u);
  // Sorting by start only makes the dump readable. The checks after it do not depend on the order.
  std::sort(entries.begin(), entries.end(),
            [](const auto& x, const auto& y) { return x.start < y.start; });
  std::string dump;
  for (const auto& e : entries) {
    dump += std::to_string(e.id) + ": " + format_instant(e.start) + " - " +
            (e.end ? format_instant(*e.end) : "running") + "\n";
  }
  EXPECT_TRUE(server::domain::timeline::consistent(entries)) << dump;
  // Besides being consistent, the timeline may hold at most one running entry.
  EXPECT_LE(
      std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.running(); }), 1);
}

// The same fixture under its own suite name, for the channel tests.
class LiveChannel : public TimelineApi {};

TEST_F(LiveChannel, EveryConnectionOfTheUserAndNoOneElse) {
  auto a = activity("A");
  auto other = sign_up(client);
  WsClient first(server.port(), account.access), second(server.port(), account.access);
  WsClient stranger(server.port(), other.access);
  ASSERT_TRUE(first.open() && second.open() && stranger.open());
  post("start/", {{"activity_id", a}});
  EXPECT_TRUE(first.next_of("tracking_started"));
  EXPECT_TRUE(second.next_of("tracking_started"));
  // 300 ms with no message is the evidence that the other user's connection got nothing.
  EXPECT_FALSE(stranger.next(std::chrono::milliseconds(300)));
}

TEST_F(LiveChannel, PingCurrentStateAndErrors) {
  auto a = activity("A");
  // This origin is accepted, as WhoMayConnect shows.
  WsClient live(server.port(), account.access, "hourloom://app");
  ASSERT_TRUE(live.open());
  live.send(json::object{{"type", "ping"}});
  EXPECT_EQ(live.next()->at("type"), "pong");
  live.send(json::object{{"type", "get_current_state"}});
  auto state = live.next();
  EXPECT_EQ(state->at("type"), "current_state");
  EXPECT_EQ(state->at("entry"), nullptr);
  auto started = post("start/", {{"activity_id", a}});
  // Takes the broadcast out of the queue, so the next() after it reads the answer to
  // get_current_state.
  live.next_of("tracking_started");
  live.send(json::object{{"type", "get_current_state"}});
  EXPECT_EQ(live.next()->at("entry").at("id"), started.json.at("id"));

  live.send(json::object{{"type", "dance"}});
  auto error = live.next();
  EXPECT_EQ(error->at("type"), "error");
  EXPECT_EQ(error->at("message"), "Unknown message type \"dance\".");
  live.send_text("not json");
  EXPECT_EQ(live.next()->at("type"), "error");
  // Still open after errors; an oversized frame ends it.
  live.send(json::object{{"type", "ping"}});
  EXPECT_EQ(live.next()->at("type"), "pong");
  // A single frame of 65 × 1024 = 66,560 bytes.
  live.send_text(std::string(65 * 1024, 'x'));
  EXPECT_TRUE(live.wait_closed());
}

TEST_F(LiveChannel, WhoMayConnect) {
  // Each temporary connects, reports its handshake status and closes. A garbage token and a
  // refresh token both get 401, and a foreign origin gets 403.
  EXPECT_EQ(WsClient(server.port(), "garbage").status(), 401);
  EXPECT_EQ(WsClient(server.port(), account.refresh).status(), 401);
  EXPECT_EQ(WsClient(server.port(), account.access, "https://evil.example").status(), 403);
  EXPECT_EQ(WsClient(server.port(), account.access, "hourloom://app").status(), 101);

  // Tokens of a session that has ended are refused, and its open connections close.
  auto session = sign_up(client);
  WsClient open(server.port(), session.access);
  ASSERT_TRUE(open.open());
  // Logging out ends the session. The server then closes that session's open connection and
  // refuses its access token on new ones.
  client.post("/api/auth/logout/", nullptr, session.access);
  EXPECT_TRUE(open.wait_closed());
  EXPECT_EQ(WsClient(server.port(), session.access).status(), 401);
}

}  // namespace
}  // namespace hourloom::test
