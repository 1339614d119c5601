#include "db/entries.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace hourloom::server::db {
namespace timeline = domain::timeline;

namespace {

// One literal, so both queries share the column list without building strings at run time.
#define HOURLOOM_ENTRY_VIEW                                                             \
  "SELECT e.id, e.activity_id, e.start_time, e.end_time, a.name, a.icon, a.icon_color " \
  "FROM time_entries e JOIN activities a ON a.id = e.activity_id "

timeline::Entry read_entry(const Statement& s) {
  return {s.int64(0), s.int64(1), s.int64(2), s.optional_int64(3)};
}

EntryView read_view(const Statement& s) {
  return {read_entry(s), s.text(4), s.optional_text(5), s.optional_text(6)};
}

#define HOURLOOM_ENTRY_INSERT \
  "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, created_at, updated_at) "

// Rows per statement on SQLite: 2 + 3 * 200 parameters, far below its limit.
constexpr std::size_t kSqliteChunk = 200;
// Rows per statement on PostgreSQL: each array goes as one text parameter.
constexpr std::size_t kPostgresChunk = 10'000;

// The text of an insert of `rows` rows: the user is ?1, the time ?2, then three per row.
std::string sqlite_insert(std::size_t rows) {
  std::string sql = HOURLOOM_ENTRY_INSERT "VALUES ";
  for (std::size_t i = 0; i < rows; ++i) {
    const std::size_t p = 3 + 3 * i;
    sql += (i ? ",(?1,?" : "(?1,?") + std::to_string(p) + ",?" + std::to_string(p + 1) + ",?" +
           std::to_string(p + 2) + ",?2,?2)";
  }
  return sql;
}

// A PostgreSQL array literal of whole numbers (NULL for none).
template <typename Get>
std::string bigint_array(const std::vector<timeline::Entry>& entries, std::size_t from,
                         std::size_t to, Get get) {
  std::string out = "{";
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += ',';
    const std::optional<std::int64_t> value = get(entries[i]);
    out += value ? std::to_string(*value) : "NULL";
  }
  out += '}';
  return out;
}

}  // namespace

std::optional<timeline::Entry> Entries::find(std::int64_t user_id, std::int64_t id) {
  auto s = conn_.query(
      "SELECT id, activity_id, start_time, end_time FROM time_entries WHERE user_id = ? AND id = ?",
      user_id, id);
  if (!s.next()) return std::nullopt;
  return read_entry(s);
}

std::optional<timeline::Entry> Entries::running(std::int64_t user_id) {
  auto s = conn_.query(
      "SELECT id, activity_id, start_time, end_time FROM time_entries "
      "WHERE user_id = ? AND end_time IS NULL",
      user_id);
  if (!s.next()) return std::nullopt;
  return read_entry(s);
}

std::optional<std::int64_t> Entries::latest_end(std::int64_t user_id) {
  // Entries never overlap, so the finished entry that starts last also ends last: one step
  // back along the (user, start) index instead of a read of the whole history.
  auto s = conn_.query(
      "SELECT end_time FROM time_entries WHERE user_id = ? AND end_time IS NOT NULL "
      "ORDER BY start_time DESC LIMIT 1",
      user_id);
  return s.next() ? s.optional_int64(0) : std::nullopt;
}

// A user's entries never overlap, so at most one of them can straddle an instant: the latest
// one that starts before it. Every range query below is that entry plus the entries starting
// inside the range, two short index walks however long the history is.
std::vector<timeline::Entry> Entries::around(std::int64_t user_id, std::int64_t from,
                                             std::int64_t to) {
  std::vector<timeline::Entry> out;
  {
    auto s = conn_.query(
        "SELECT id, activity_id, start_time, end_time FROM time_entries "
        "WHERE user_id = ? AND start_time < ? ORDER BY start_time DESC LIMIT 1",
        user_id, from);
    if (s.next()) {
      auto e = read_entry(s);
      if (!e.end || *e.end >= from) out.push_back(e);
    }
  }
  auto s = conn_.query(
      "SELECT id, activity_id, start_time, end_time FROM time_entries "
      "WHERE user_id = ? AND start_time >= ? AND start_time <= ? ORDER BY start_time",
      user_id, from, to);
  while (s.next()) out.push_back(read_entry(s));
  return out;
}

std::map<std::int64_t, std::int64_t> Entries::time_by_activity(std::int64_t user_id,
                                                               std::int64_t from, std::int64_t to,
                                                               std::int64_t now,
                                                               bool finished_only) {
  std::map<std::int64_t, std::int64_t> out;
  for (const auto& e : around(user_id, from, to)) {
    if (finished_only && e.running()) continue;
    const std::int64_t start = std::max(e.start, from);
    const std::int64_t end = std::min(e.end.value_or(now), to);
    if (end > start) out[e.activity_id] += end - start;
  }
  return out;
}

std::int64_t Entries::apply(std::int64_t user_id, const timeline::Plan& plan, std::int64_t now) {
  for (auto id : plan.removed) {
    conn_.run("DELETE FROM time_entries WHERE user_id = ? AND id = ?", user_id, id);
  }
  for (const auto& e : plan.updated) {
    conn_.run(
        "UPDATE time_entries SET activity_id = ?, start_time = ?, end_time = ?, updated_at = ? "
        "WHERE user_id = ? AND id = ?",
        e.activity_id, e.start, e.end, now, user_id, e.id);
  }
  return plan.created ? add(user_id, *plan.created, now) : 0;
}

std::int64_t Entries::add(std::int64_t user_id, const timeline::Entry& e, std::int64_t now) {
  conn_.run(
      "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, created_at, "
      "updated_at) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      user_id, e.activity_id, e.start, e.end, now, now);
  return conn_.last_insert_id();
}

void Entries::add_many(std::int64_t user_id, const std::vector<timeline::Entry>& entries,
                       std::int64_t now) {
  if (conn_.dialect() == Dialect::kPostgres) {
    for (std::size_t from = 0; from < entries.size(); from += kPostgresChunk) {
      const std::size_t to = std::min(entries.size(), from + kPostgresChunk);
      conn_.run(
          HOURLOOM_ENTRY_INSERT
          "SELECT ?1, a, s, e, ?2, ?2 "
          "FROM unnest(?3::bigint[], ?4::bigint[], ?5::bigint[]) AS t(a, s, e)",
          user_id, now,
          bigint_array(entries, from, to,
                       [](const auto& e) -> std::optional<std::int64_t> { return e.activity_id; }),
          bigint_array(entries, from, to,
                       [](const auto& e) -> std::optional<std::int64_t> { return e.start; }),
          bigint_array(entries, from, to, [](const auto& e) { return e.end; }));
    }
    return;
  }
  static const std::string chunk_sql = sqlite_insert(kSqliteChunk);
  std::size_t i = 0;
  for (; i + kSqliteChunk <= entries.size(); i += kSqliteChunk) {
    auto s = conn_.query(chunk_sql, user_id, now);
    for (std::size_t j = i; j < i + kSqliteChunk; ++j) {
      s.bind(entries[j].activity_id).bind(entries[j].start).bind(entries[j].end);
    }
    s.run();
  }
  // The rest one by one, so that only one statement text of a chunk is ever cached.
  for (; i < entries.size(); ++i) add(user_id, entries[i], now);
}

std::optional<EntryView> Entries::view(std::int64_t user_id, std::int64_t id) {
  auto s = conn_.query(HOURLOOM_ENTRY_VIEW "WHERE e.user_id = ? AND e.id = ?", user_id, id);
  if (!s.next()) return std::nullopt;
  return read_view(s);
}

std::vector<EntryView> Entries::overlapping(std::int64_t user_id, std::int64_t from,
                                            std::int64_t to,
                                            std::optional<std::int64_t> activity_id) {
  std::vector<EntryView> out;
  {
    auto s =
        conn_.query(HOURLOOM_ENTRY_VIEW
                    "WHERE e.user_id = ?1 AND e.start_time >= ?2 AND e.start_time < ?3 "
                    "AND e.activity_id = COALESCE(?4, e.activity_id) ORDER BY e.start_time DESC",
                    user_id, from, to, activity_id);
    while (s.next()) out.push_back(read_view(s));
  }
  auto s =
      conn_.query(HOURLOOM_ENTRY_VIEW
                  "WHERE e.user_id = ? AND e.start_time < ? ORDER BY e.start_time DESC LIMIT 1",
                  user_id, from);
  if (s.next()) {
    auto view = read_view(s);
    const auto& e = view.entry;
    if ((!e.end || *e.end > from) && (!activity_id || e.activity_id == *activity_id)) {
      out.push_back(std::move(view));
    }
  }
  return out;
}

std::vector<EntryView> Entries::all(std::int64_t user_id, std::optional<std::int64_t> activity_id) {
  return overlapping(user_id, std::numeric_limits<std::int64_t>::min(),
                     std::numeric_limits<std::int64_t>::max(), activity_id);
}

std::vector<std::int64_t> Entries::recent_activities(std::int64_t user_id, int limit) {
  std::vector<std::int64_t> out;
  // The latest start of each of the user's activities is one step along the (activity, start)
  // index, so the cost follows the catalogue, not the history.
  auto s = conn_.query(
      "SELECT id FROM (SELECT a.id, (SELECT e.start_time FROM time_entries e "
      "WHERE e.activity_id = a.id AND e.user_id = a.user_id "
      "ORDER BY e.start_time DESC LIMIT 1) AS latest FROM activities a WHERE a.user_id = ?) AS "
      "recent "
      "WHERE latest IS NOT NULL ORDER BY latest DESC, id LIMIT ?",
      user_id, limit);
  while (s.next()) out.push_back(s.int64(0));
  return out;
}

void Entries::remove_all(std::int64_t user_id) {
  conn_.run("DELETE FROM time_entries WHERE user_id = ?", user_id);
}

}  // namespace hourloom::server::db
