/*
 * Reads and writes one user's rows in the areas table through a borrowed Connection, turning each
 * selected row into an AreaRow. Lists sort by sort_order and then by id. orders and create first
 * take the user lock, so on PostgreSQL concurrent writers of one user's sibling orders take turns
 * until the transaction ends. A new area goes at the position equal to the user's current area
 * count, and renumber rewrites the positions as 0..n-1.
 */
#include "db/areas.hpp"

namespace hourloom::server::db {
namespace {
AreaRow read_area(const Statement& s) {
  // Column positions must match every SELECT list: id, name, color (NULL gives nullopt),
  // sort_order, created_at, updated_at.
  return AreaRow{s.int64(0), s.text(1), s.optional_text(2), s.int64(3), s.int64(4), s.int64(5)};
}
}  // namespace

std::vector<AreaRow> Areas::list(std::int64_t user_id) {
  std::vector<AreaRow> rows;
  auto s = conn_.query(
      "SELECT id, name, color, sort_order, created_at, updated_at FROM areas WHERE user_id = ? "
      "ORDER BY sort_order, id",
      user_id);
  while (s.next()) rows.push_back(read_area(s));
  return rows;
}

std::optional<AreaRow> Areas::find(std::int64_t user_id, std::int64_t id) {
  auto s = conn_.query(
      "SELECT id, name, color, sort_order, created_at, updated_at FROM areas "
      "WHERE user_id = ? AND id = ?",
      user_id, id);
  // Empty both when no area has this id and when the area belongs to another user.
  if (!s.next()) return std::nullopt;
  return read_area(s);
}

std::set<std::int64_t> Areas::ids(std::int64_t user_id) {
  std::set<std::int64_t> ids;
  auto s = conn_.query("SELECT id FROM areas WHERE user_id = ?", user_id);
  while (s.next()) ids.insert(s.int64(0));
  return ids;
}

std::vector<domain::Ordered> Areas::orders(std::int64_t user_id) {
  // Orders are read to be rewritten: writers of one user's lists take turns.
  conn_.lock_user(user_id);
  std::vector<domain::Ordered> rows;
  auto s = conn_.query("SELECT id, sort_order FROM areas WHERE user_id = ?", user_id);
  while (s.next()) rows.push_back({s.int64(0), s.int64(1)});
  return rows;
}

std::int64_t Areas::create(std::int64_t user_id, const std::string& name,
                           const std::optional<std::string>& color, std::int64_t now) {
  conn_.lock_user(user_id);
  // The subquery counts the user's areas before the insert, so a user with three areas ordered
  // 0..2 gets the new one at 3, last; ?1 and ?4 are bound once and used twice.
  conn_.run(
      "INSERT INTO areas (user_id, name, color, sort_order, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, (SELECT COUNT(*) FROM areas WHERE user_id = ?1), ?4, ?4)",
      user_id, name, color, now);
  return conn_.last_insert_id();
}

void Areas::update(std::int64_t id, const std::string& name,
                   const std::optional<std::string>& color, std::int64_t now) {
  // Matches by id alone, with no user condition.
  conn_.run("UPDATE areas SET name = ?, color = ?, updated_at = ? WHERE id = ?", name, color, now,
            id);
}

std::vector<std::int64_t> Areas::assigned_activities(std::int64_t area_id) {
  std::vector<std::int64_t> ids;
  auto s = conn_.query(
      "SELECT activity_id FROM activity_areas WHERE area_id = ? ORDER BY activity_id", area_id);
  while (s.next()) ids.push_back(s.int64(0));
  return ids;
}

void Areas::remove(std::int64_t id) {
  conn_.run("DELETE FROM areas WHERE id = ?", id);
}

void Areas::renumber(const std::vector<std::int64_t>& ids) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // The sort_order <> ? test skips rows already in place, so only moved areas are written; for
    // ids [7, 3], area 7 gets 0 and area 3 gets 1, and areas not listed keep their old order.
    conn_.run("UPDATE areas SET sort_order = ? WHERE id = ? AND sort_order <> ?",
              static_cast<std::int64_t>(i), ids[i], static_cast<std::int64_t>(i));
  }
}

}  // namespace hourloom::server::db
