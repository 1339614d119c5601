// Every query that a request runs on a user's entries is served by an index: no full scan of the
// entries, and the rows the engine visits for it are as many for a user with a short history as
// for one with a long one. SQLite counts virtual-machine steps per statement; PostgreSQL counts
// scans and index entries read per transaction.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "db/entries.hpp"
#include "db/migrations.hpp"
#include "db/sqlite.hpp"
#include "pg/pg_connection.hpp"
#include "pg/pg_migrations.hpp"
#include "support/test_database.hpp"
#include "support/test_server.hpp"

namespace hourloom::test {
namespace {
using Connection = server::db::SqliteConnection;
using server::db::Entries;

constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;
constexpr std::int64_t kNow = 1'750'000'000'000;  // a fixed "now" keeps both users alike

struct User {
  std::int64_t id, running_entry, activity;
};

// What the request paths ask of a user's entries (starts, stops and edits; days, weeks and
// catalogue totals; the recent activities).
struct HotQuery {
  const char* name;
  std::function<void(Entries&, const User&)> run;
};
const std::vector<HotQuery> kHotQueries = {
    {"running", [](Entries& e, const User& u) { e.running(u.id); }},
    {"latest_end", [](Entries& e, const User& u) { e.latest_end(u.id); }},
    {"find", [](Entries& e, const User& u) { e.find(u.id, u.running_entry); }},
    {"view", [](Entries& e, const User& u) { e.view(u.id, u.running_entry); }},
    {"around a day", [](Entries& e, const User& u) { e.around(u.id, kNow - kDay, kNow); }},
    {"overlapping a day",
     [](Entries& e, const User& u) { e.overlapping(u.id, kNow - kDay, kNow); }},
    {"overlapping a week, one activity",
     [](Entries& e, const User& u) { e.overlapping(u.id, kNow - 7 * kDay, kNow, u.activity); }},
    {"time by activity",
     [](Entries& e, const User& u) { e.time_by_activity(u.id, kNow - 7 * kDay, kNow, kNow); }},
    {"recent activities", [](Entries& e, const User& u) { e.recent_activities(u.id, 20); }},
};

// Steps per statement text, summed over the statement's runs.
using Steps = std::map<std::string, long>;

int on_trace(unsigned type, void* context, void* statement, void*) {
  if (type == SQLITE_TRACE_PROFILE) {
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    (*static_cast<Steps*>(context))[sqlite3_sql(stmt)] +=
        sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
  }
  return 0;
}

class SqliteQueryPlans : public ::testing::Test {
 protected:
  TempDir dir;
  Connection conn{dir.path() / "plans.sqlite3"};

  // A user whose last week is the same for everyone, with `older` entries before it.
  User user_with_history(int older) {
    conn.run("INSERT INTO users (email, email_key, created_at) VALUES (?, ?, 0)",
             "u" + std::to_string(older) + "@example.com",
             "u" + std::to_string(older) + "@example.com");
    const std::int64_t user = conn.last_insert_id();
    std::int64_t activities[3];
    for (auto& id : activities) {
      conn.run(
          "INSERT INTO activities (user_id, name, sort_order, created_at, updated_at) "
          "VALUES (?, 'A', 0, 0, 0)",
          user);
      id = conn.last_insert_id();
    }
    conn.execute("BEGIN");
    auto add = [&](std::int64_t start, std::int64_t end, int n) {
      conn.run(
          "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, created_at, "
          "updated_at) VALUES (?, ?, ?, ?, 0, 0)",
          user, activities[n % 3], start, end);
    };
    // Older history: half-hour entries, back to back, ending 30 days before now.
    for (int i = 0; i < older; ++i) {
      const std::int64_t end = kNow - 30 * kDay - std::int64_t{i} * 30 * kMinute;
      add(end - 30 * kMinute, end, i);
    }
    // The last week: the same 100 entries for every user, and a running one.
    for (int i = 0; i < 100; ++i) {
      const std::int64_t start = kNow - 7 * kDay + std::int64_t{i} * 90 * kMinute;
      add(start, start + 60 * kMinute, i);
    }
    conn.run(
        "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, created_at, "
        "updated_at) VALUES (?, ?, ?, NULL, 0, 0)",
        user, activities[0], kNow - 10 * kMinute);
    const std::int64_t running = conn.last_insert_id();
    conn.execute("COMMIT");
    return {user, running, activities[0]};
  }

  Steps run_hot_queries(const User& u) {
    Steps steps;
    sqlite3_trace_v2(conn.handle(), SQLITE_TRACE_PROFILE, on_trace, &steps);
    Entries entries(conn);
    for (const auto& query : kHotQueries) query.run(entries, u);
    sqlite3_trace_v2(conn.handle(), 0, nullptr, nullptr);
    return steps;
  }

  std::string plan(const std::string& sql) {
    std::string out;
    auto s = conn.query("EXPLAIN QUERY PLAN " + sql);
    while (s.next()) out += s.text(3) + "\n";
    return out;
  }
};

TEST_F(SqliteQueryPlans, CostDoesNotGrowWithTheLengthOfAUsersHistory) {
  server::db::migrate_sqlite(conn);
  auto short_steps = run_hot_queries(user_with_history(50));
  auto long_steps = run_hot_queries(user_with_history(20'000));
  ASSERT_FALSE(short_steps.empty());

  const std::regex full_scan(R"((^|\n)SCAN (time_entries|e)\b)");
  for (const auto& [sql, steps] : short_steps) {
    const std::string shown = plan(sql);
    EXPECT_FALSE(std::regex_search(shown, full_scan)) << sql << "\n" << shown;
    // Index seeks cost the same however deep the index; a walk over the history does not.
    EXPECT_LE(long_steps[sql], steps * 2 + 20) << sql << "\nsteps with 50 older entries: " << steps
                                               << ", with 20,000: " << long_steps[sql] << "\n"
                                               << shown;
  }
}

class PostgresQueryPlans : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_postgres()) GTEST_SKIP() << "runs on PostgreSQL only (HOURLOOM_TEST_POSTGRES)";
    database = std::make_unique<TestDatabase>("");
    conn = std::make_unique<server::pg::PgConnection>(database->location());
    server::pg::migrate(*conn);
  }

  // The same history as on SQLite, written a statement per block.
  User user_with_history(int older) {
    const std::string email = "u" + std::to_string(older) + "@example.com";
    conn->run("INSERT INTO users (email, email_key, created_at) VALUES (?, ?, 0)", email, email);
    const std::int64_t user = conn->last_insert_id();
    conn->run(
        "INSERT INTO activities (user_id, name, sort_order, created_at, updated_at) "
        "SELECT ?::bigint, 'A', 0, 0, 0 FROM generate_series(1, 3)",
        user);
    const std::int64_t first = conn->last_insert_id() - 2;
    // Older history: half-hour entries, back to back, ending 30 days before now; then the
    // same last week for everyone, and a running entry.
    conn->run(
        "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, created_at, "
        "updated_at) SELECT ?1::bigint, ?2::bigint + i % 3, ?3::bigint - (i + 1) * ?4::bigint, "
        "?3::bigint - i * ?4::bigint, 0, 0 FROM generate_series(0, ?5::bigint - 1) AS i",
        user, first, kNow - 30 * kDay, 30 * kMinute, older);
    conn->run(
        "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, created_at, "
        "updated_at) SELECT ?1::bigint, ?2::bigint + i % 3, ?3::bigint + i * ?4::bigint, "
        "?3::bigint + i * ?4::bigint + ?5::bigint, 0, 0 "
        "FROM generate_series(0, 99) AS i",
        user, first, kNow - 7 * kDay, 90 * kMinute, 60 * kMinute);
    conn->run(
        "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, created_at, "
        "updated_at) VALUES (?, ?, ?, NULL, 0, 0)",
        user, first, kNow - 10 * kMinute);
    return {user, conn->last_insert_id(), first};
  }

  struct Visits {
    std::int64_t full_scans = 0;  // sequential scans of time_entries
    std::int64_t rows = 0;        // its rows read by those scans and its index entries read
  };

  // This backend's counters for time_entries, since it last reported them.
  Visits counters() {
    auto counts = conn->query(
        "SELECT pg_stat_get_xact_numscans('time_entries'::regclass), "
        "pg_stat_get_xact_tuples_returned('time_entries'::regclass) + "
        "(SELECT COALESCE(SUM(pg_stat_get_xact_tuples_returned(indexrelid)), 0) "
        "FROM pg_index WHERE indrelid = 'time_entries'::regclass)");
    EXPECT_TRUE(counts.next());
    return {counts.int64(0), counts.int64(1)};
  }

  std::map<std::string, Visits> run_hot_queries(const User& u) {
    std::map<std::string, Visits> visits;
    Entries entries(*conn);
    for (const auto& query : kHotQueries) {
      // In a transaction, so that the backend does not report (and reset) its counters between
      // the two readings.
      conn->execute("BEGIN");
      const Visits before = counters();
      query.run(entries, u);
      const Visits after = counters();
      conn->execute("ROLLBACK");
      visits[query.name] = {after.full_scans - before.full_scans, after.rows - before.rows};
    }
    return visits;
  }

  std::unique_ptr<TestDatabase> database;
  std::unique_ptr<server::pg::PgConnection> conn;
};

TEST_F(PostgresQueryPlans, CostDoesNotGrowWithTheLengthOfAUsersHistory) {
  const User brief = user_with_history(50), long_history = user_with_history(20'000);
  conn->execute("ANALYZE");
  auto short_visits = run_hot_queries(brief);
  auto long_visits = run_hot_queries(long_history);
  for (const auto& query : kHotQueries) {
    SCOPED_TRACE(query.name);
    const Visits &few = short_visits[query.name], &many = long_visits[query.name];
    EXPECT_EQ(many.full_scans, 0);
    EXPECT_LE(many.rows, few.rows * 2 + 20)
        << "rows read with 50 older entries: " << few.rows << ", with 20,000: " << many.rows;
  }
}

}  // namespace
}  // namespace hourloom::test
