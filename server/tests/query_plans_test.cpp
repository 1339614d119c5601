// Every query that a request runs on a user's entries is served by an index: its plan has no
// full scan of the entries, and the work SQLite does for it (virtual-machine steps, which count
// every row visited) is the same for a user with a short history and one with a long one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <regex>
#include <string>

#include "db/entries.hpp"
#include "db/migrations.hpp"
#include "db/sqlite.hpp"
#include "support/test_server.hpp"

namespace hourloom::test {
namespace {
using Connection = server::db::SqliteConnection;
using server::db::Entries;

constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;
constexpr std::int64_t kNow = 1'750'000'000'000;  // a fixed "now" keeps both users alike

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

class QueryPlans : public ::testing::Test {
 protected:
  TempDir dir;
  Connection conn{dir.path() / "plans.sqlite3"};

  struct User {
    std::int64_t id, running_entry, activity;
  };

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

  // What the request paths ask of a user's entries (starts, stops and edits; days, weeks and
  // catalogue totals; the recent activities).
  Steps run_hot_queries(const User& u) {
    const std::int64_t user = u.id, entry_id = u.running_entry;
    Steps steps;
    sqlite3_trace_v2(conn.handle(), SQLITE_TRACE_PROFILE, on_trace, &steps);
    Entries entries(conn);
    entries.running(user);
    entries.latest_end(user);
    entries.find(user, entry_id);
    entries.view(user, entry_id);
    entries.around(user, kNow - kDay, kNow);
    entries.overlapping(user, kNow - kDay, kNow);
    entries.overlapping(user, kNow - 7 * kDay, kNow, u.activity);
    entries.time_by_activity(user, kNow - 7 * kDay, kNow, kNow);
    entries.recent_activities(user, 20);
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

TEST_F(QueryPlans, CostDoesNotGrowWithTheLengthOfAUsersHistory) {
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

}  // namespace
}  // namespace hourloom::test
