// Cost against the length of a user's history: the same requests for a user with 1,000, 10,000
// and 100,000 entries. Every size shares the same latest 1,000 entries (about five weeks); the
// older ones lie before the start of last year. So each request reads the same data at every
// size, and any growth from one line to the next is the cost of the history itself.
//   start, switch, stop (each a committed write), the entries of today, this year's statistics
// The server runs in this process (same code as hourloom-server) on a free port.
#include <date/date.h>
#include <sqlite3.h>
#include <unistd.h>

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

namespace http = boost::beast::http;
namespace json = boost::json;
using hourloom::bench::Client;
using hourloom::bench::Clock;

namespace {

constexpr std::int64_t kMinute = 60'000;
constexpr int kRecent = 1000;

void exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", error);
    std::exit(1);
  }
}

// Back-to-back entries of 15 to 90 minutes with short gaps, written backwards from `end`.
std::int64_t write_block(sqlite3* db, sqlite3_stmt* insert, std::int64_t user_id,
                         const std::vector<std::int64_t>& activities, std::int64_t end, int count,
                         std::mt19937_64& random) {
  for (int i = 0; i < count; ++i) {
    const std::int64_t stop = end - static_cast<std::int64_t>(random() % 10) * kMinute;
    const std::int64_t start = stop - (15 + static_cast<std::int64_t>(random() % 76)) * kMinute;
    sqlite3_bind_int64(insert, 1, user_id);
    sqlite3_bind_int64(insert, 2, activities[random() % activities.size()]);
    sqlite3_bind_int64(insert, 3, start);
    sqlite3_bind_int64(insert, 4, stop);
    sqlite3_bind_int64(insert, 5, start);
    sqlite3_bind_int64(insert, 6, stop);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
    sqlite3_reset(insert);
    end = start;
  }
  return end;
}

void generate(const std::filesystem::path& database, std::int64_t user_id,
              const std::vector<std::int64_t>& activities, std::int64_t now, int total) {
  sqlite3* db = nullptr;
  sqlite3_open(database.c_str(), &db);
  sqlite3_busy_timeout(db, 10000);
  exec(db, "BEGIN IMMEDIATE");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?)",
      -1, &insert, nullptr);
  std::mt19937_64 random(42);
  write_block(db, insert, user_id, activities, now - 120 * kMinute, kRecent, random);
  const auto today = date::floor<date::days>(
      std::chrono::system_clock::time_point(std::chrono::milliseconds(now)));
  const auto last_year = date::year_month_day(today).year() - date::years(1);
  const std::int64_t older_end =
      std::chrono::duration_cast<std::chrono::milliseconds>(
          date::sys_days(last_year / date::January / 1).time_since_epoch())
          .count();
  write_block(db, insert, user_id, activities, older_end, total - kRecent, random);
  sqlite3_finalize(insert);
  exec(db, "COMMIT");
  // Fold the bulk insert's log back into the database, as a running server's checkpoints
  // would have done long before: the timings are of requests, not of one-time catch-up.
  exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
  sqlite3_close(db);
}

struct Line {
  const char* name;
  std::vector<double> samples;
};

void run_size(int total, int rounds, std::vector<std::vector<Line>>& table) {
  auto dir = std::filesystem::temp_directory_path() /
             ("hourloom-sweep-" + std::to_string(::getpid()) + "-" + std::to_string(total));
  hourloom::server::Config config;
  config.listen_port = 0;
  config.data_dir = dir;
  config.sample_data = false;
  hourloom::server::Server server(config);
  server.start();

  Client client(server.port());
  std::int64_t user_id = 0;
  client.token(hourloom::bench::sign_up(client, "sweep@example.com", &user_id, "Europe/Berlin"));
  std::vector<std::int64_t> activities;
  for (int i = 0; i < 20; ++i) {
    activities.push_back(
        client.post("/api/activities/", json::object{{"name", "Activity " + std::to_string(i)}})
            .at("id")
            .as_int64());
  }
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  generate(dir / "hourloom.sqlite3", user_id, activities, now, total);

  std::vector<Line> lines = {{"start", {}},
                             {"switch", {}},
                             {"stop", {}},
                             {"entries of today", {}},
                             {"statistics, this year", {}}};
  auto timed = [](std::vector<double>& samples, const std::function<void()>& request) {
    auto t0 = Clock::now();
    request();
    samples.push_back(hourloom::bench::ms(Clock::now() - t0));
  };
  const std::string today =
      date::format("%F", date::floor<date::days>(std::chrono::system_clock::now()));
  for (int i = 0; i < rounds; ++i) {
    timed(lines[0].samples, [&] {
      client.post("/api/time-tracking/start/", json::object{{"activity_id", activities[0]}});
    });
    timed(lines[1].samples, [&] {
      client.post("/api/time-tracking/switch/", json::object{{"activity_id", activities[1]}});
    });
    timed(lines[2].samples, [&] { client.post("/api/time-tracking/stop/"); });
    timed(lines[3].samples, [&] {
      client.call(http::verb::get, "/api/time-tracking/entries/by-date/?date=" + today);
    });
    timed(lines[4].samples, [&] {
      client.call(http::verb::get, "/api/statistics/?group_by=activity&period_type=year");
    });
  }
  table.push_back(std::move(lines));
  server.stop();
  std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
  const int sizes[] = {1'000, 10'000, 100'000};
  std::vector<std::vector<Line>> table;
  for (int size : sizes) run_size(size, rounds, table);

  std::printf("hourloom history sweep: %d requests of each, p50 / p99 in ms\n", rounds);
  std::printf("%-24s", "request");
  for (int size : sizes) std::printf(" %18d", size);
  std::printf(" %10s\n", "p50 ratio");
  for (std::size_t l = 0; l < table[0].size(); ++l) {
    std::printf("%-24s", table[0][l].name);
    double first = 0, last = 0;
    for (std::size_t s = 0; s < table.size(); ++s) {
      auto p = hourloom::bench::percentiles(table[s][l].samples);
      std::printf(" %8.2f / %7.2f", p.p50, p.p99);
      if (s == 0) first = p.p50;
      last = p.p50;
    }
    std::printf(" %10.2f\n", first > 0 ? last / first : 0.0);
  }
  return 0;
}
