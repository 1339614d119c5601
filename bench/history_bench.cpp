// Reads over a long history: one user with five years of entries (about 50,000), written
// straight into the database, then the p50/p99 latency over loopback HTTP of
//   statistics/?period_type=year (both groupings), statistics/history/ (12 months) and
//   time-tracking/entries/by-date/ (random days).
#include <date/date.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_client.hpp"
#include "hourloom/server/server.hpp"

namespace beast = boost::beast;
namespace http = beast::http;
namespace json = boost::json;
using hourloom::bench::Client;
using hourloom::bench::Clock;

namespace {

// Runs one statement whose result rows are not needed; any failure prints SQLite's message and
// ends the process.
void exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", error);
    std::exit(1);
  }
}

// Consecutive blocks of 15 to 90 minutes with short gaps, day and night, for five years.
std::size_t generate(const std::filesystem::path& database, std::int64_t user_id,
                     const std::vector<std::int64_t>& activities, std::int64_t now) {
  // Opens the running server's database file directly; the busy timeout lets this writer wait up
  // to ten seconds for the server's locks instead of failing at once.
  sqlite3* db = nullptr;
  sqlite3_open(database.c_str(), &db);
  sqlite3_busy_timeout(db, 10000);
  // BEGIN IMMEDIATE takes the write lock up front, and every insert commits together at the end
  // rather than row by row.
  exec(db, "BEGIN IMMEDIATE");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?)",
      -1, &insert, nullptr);
  // The fixed seed makes every run write the same history relative to `now`.
  std::mt19937_64 random(42);
  const std::int64_t minute = 60'000;
  // Times are epoch milliseconds; the history starts 5 × 365 days before `now`, ignoring leap
  // days.
  std::int64_t t = now - 5LL * 365 * 24 * 60 * minute;
  std::size_t count = 0;
  while (true) {
    // Each block starts 0 to 9 minutes after the previous one ends and lasts 15 to 90 minutes
    // (random() % 76 is 0..75). For example, t = 0 with draws 3 and 40 gives start 180,000 and end
    // 180,000 + 55 × 60,000 = 3,480,000. At about 57 minutes per block on average, five years hold
    // roughly 46,000 entries.
    const std::int64_t start = t + static_cast<std::int64_t>(random() % 10) * minute;
    const std::int64_t end = start + (15 + static_cast<std::int64_t>(random() % 76)) * minute;
    // The first block that would reach `now` is dropped, so no entry lies in the future, and the
    // count is whatever fits.
    if (end >= now) break;
    sqlite3_bind_int64(insert, 1, user_id);
    sqlite3_bind_int64(insert, 2, activities[random() % activities.size()]);
    sqlite3_bind_int64(insert, 3, start);
    sqlite3_bind_int64(insert, 4, end);
    // created_at and updated_at reuse the entry's own start and end, as if each entry had been
    // recorded live.
    sqlite3_bind_int64(insert, 5, start);
    sqlite3_bind_int64(insert, 6, end);
    sqlite3_step(insert);
    // The reset lets the same prepared statement run again; the next pass overwrites every
    // binding.
    sqlite3_reset(insert);
    ++count;
    t = end;
  }
  sqlite3_finalize(insert);
  exec(db, "COMMIT");
  sqlite3_close(db);
  return count;
}

// Times each GET from send to full answer. The path is built from the round number before the
// clock starts, so callers can vary it per round. A failed request exits inside Client.
void measure(Client& client, const char* name, int rounds,
             const std::function<std::string(int)>& path) {
  std::vector<double> samples;
  for (int i = 0; i < rounds; ++i) {
    auto target = path(i);
    auto t0 = Clock::now();
    client.call(http::verb::get, target);
    samples.push_back(hourloom::bench::ms(Clock::now() - t0));
  }
  // Only p50 and p99 are printed; p95 is computed but unused here.
  auto p = hourloom::bench::percentiles(std::move(samples));
  std::printf("%-40s %9.2f %9.2f\n", name, p.p50, p.p99);
}

}  // namespace

int main(int argc, char** argv) {
  // Rounds have no lower bound: zero or a non-number gives no samples, and every figure prints as
  // 0.
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  // The process id keeps two concurrent runs from sharing a data directory.
  auto dir = std::filesystem::temp_directory_path() /
             ("hourloom-history-bench-" + std::to_string(::getpid()));
  hourloom::server::Config config;
  // Port 0 asks the system for a free port; the client then connects to server.port().
  config.listen_port = 0;
  config.data_dir = dir;
  config.sample_data = false;
  hourloom::server::Server server(config);
  server.start();

  Client client(server.port());
  auto auth = client.call(http::verb::post, "/api/auth/signup/",
                          json::object{{"email", "history@example.com"},
                                       {"password", "bench-password"},
                                       {"password_confirm", "bench-password"},
                                       {"turnstile_token", "bench"},
                                       {"timezone", "Europe/Berlin"}});
  client.token(json::value_to<std::string>(auth.at("tokens").at("access")));
  // The user id is needed for the direct inserts into time_entries.
  const std::int64_t user_id = auth.at("user").at("id").as_int64();
  std::vector<std::int64_t> areas, activities;
  for (int i = 0; i < 5; ++i) {
    areas.push_back(client
                        .call(http::verb::post, "/api/areas/",
                              json::object{{"name", "Area " + std::to_string(i)}})
                        .at("id")
                        .as_int64());
  }
  for (int i = 0; i < 20; ++i) {
    // Each activity splits 60/40 between two neighbouring areas. For example, activity 7 gives 60%
    // to area 2 and 40% to area 3.
    json::array split{json::object{{"area_id", areas[i % 5]}, {"percentage", 60}},
                      json::object{{"area_id", areas[(i + 1) % 5]}, {"percentage", 40}}};
    json::object body{{"name", "Activity " + std::to_string(i)}, {"assignments", std::move(split)}};
    // Activities 0, 3, 6, …, 18 (seven of them) also get a daily 30-minute minimum goal.
    if (i % 3 == 0)
      body["goal"] =
          json::object{{"goalType", "minimum"}, {"periodType", "daily"}, {"targetMinutes", 30}};
    activities.push_back(
        client.call(http::verb::post, "/api/activities/", body).at("id").as_int64());
  }
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // The rows are written only after the activities exist, so they refer to real ids. The file must
  // be the server's database inside data_dir.
  auto entries = generate(dir / "hourloom.sqlite3", user_id, activities, now);

  std::printf("hourloom history benchmark: %zu entries over 5 years, %d requests each\n", entries,
              rounds);
  std::printf("%-40s %9s %9s\n", "request", "p50 ms", "p99 ms");
  measure(client, "statistics year, by activity", rounds,
          [](int) { return "/api/statistics/?group_by=activity&period_type=year"; });
  measure(client, "statistics year, by area", rounds,
          [](int) { return "/api/statistics/?group_by=area&period_type=year"; });
  // Rounds cycle through all 20 activities.
  measure(client, "statistics/history 12 months", rounds, [&](int i) {
    return "/api/statistics/history/?item_type=activity&item_id=" +
           std::to_string(activities[i % 20]) + "&period_type=month&count=12";
  });
  // A separate fixed seed makes the chosen days repeat from run to run.
  std::mt19937 random(7);
  measure(client, "entries/by-date (random day)", rounds, [&](int) {
    // Picks a UTC calendar day 0 to 1799 days before today, formatted as YYYY-MM-DD, all within
    // the five generated years.
    auto day =
        date::floor<date::days>(std::chrono::system_clock::now()) - date::days(random() % 1800);
    return "/api/time-tracking/entries/by-date/?date=" + date::format("%F", day);
  });
  // The server is stopped before its data directory is deleted.
  server.stop();
  std::filesystem::remove_all(dir);
  return 0;
}
