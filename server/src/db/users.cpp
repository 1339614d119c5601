/*
 * Reads and writes user accounts in the users table through the Connection helpers. Both lookups
 * share one column list and one row reader, so the order of kColumns and the indexes in read_user
 * must stay in step. create stores the email twice: trimmed in email, and normalised by
 * domain::email_key in email_key, which is the column find_by_email searches.
 */
#include "db/users.hpp"

#include <stdexcept>

#include "domain/text_rules.hpp"

namespace hourloom::server::db {
namespace {

// read_user reads columns 0 through 9 in exactly this order. Adding a column means updating both
// places.
constexpr std::string_view kColumns =
    "id, email, password_hash, is_email_verified, timezone, use_areas, onboarding_completed, "
    "activity_form_tour_completed, week_start_day, created_at";

UserRow read_user(const Statement& s) {
  UserRow u;
  u.id = s.int64(0);
  u.email = s.text(1);
  // A NULL password_hash becomes an empty optional.
  u.password_hash = s.optional_text(2);
  u.is_email_verified = s.boolean(3);
  u.timezone = s.text(4);
  u.use_areas = s.boolean(5);
  u.onboarding_completed = s.boolean(6);
  u.activity_form_tour_completed = s.boolean(7);
  u.week_start_day = s.integer(8);
  u.created_at = s.int64(9);
  return u;
}

std::string select_where(std::string_view condition) {
  return "SELECT " + std::string(kColumns) + " FROM users WHERE " + std::string(condition);
}

}  // namespace

std::optional<UserRow> Users::find(std::int64_t id) {
  // The string is built once on first use. Reusing the same text also lets the connection's
  // statement cache hit on every call.
  static const std::string sql = select_where("id = ?");
  auto s = conn_.query(sql, id);
  if (!s.next()) return std::nullopt;
  return read_user(s);
}

std::optional<UserRow> Users::find_by_email(std::string_view email_key) {
  // An empty key returns nothing without running a query.
  if (email_key.empty()) return std::nullopt;
  static const std::string sql = select_where("email_key = ?");
  auto s = conn_.query(sql, email_key);
  if (!s.next()) return std::nullopt;
  return read_user(s);
}

std::int64_t Users::create(const NewUser& user, std::int64_t now) {
  conn_.run(
      "INSERT INTO users (email, email_key, password_hash, is_email_verified, timezone, "
      "registration_source, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      domain::trim(user.email), domain::email_key(user.email), user.password_hash,
      user.is_email_verified, user.timezone, user.registration_source, now);
  // This reads the rowid of the latest insert on the shared connection. It is only correct if no
  // other insert runs between this one and the read.
  return conn_.last_insert_id();
}

void Users::set_password(std::int64_t id, const std::string& hash) {
  conn_.run("UPDATE users SET password_hash = ? WHERE id = ?", hash, id);
}

void Users::clear_password(std::int64_t id) {
  // NULL is used rather than an empty string, so read_user gives an empty optional, meaning no
  // password.
  conn_.run("UPDATE users SET password_hash = NULL WHERE id = ?", id);
}

void Users::set_email_verified(std::int64_t id) {
  conn_.run("UPDATE users SET is_email_verified = 1 WHERE id = ?", id);
}

void Users::set_timezone(std::int64_t id, const std::string& timezone) {
  conn_.run("UPDATE users SET timezone = ? WHERE id = ?", timezone, id);
}

void Users::set_flag(std::int64_t id, std::string_view column, bool value) {
  // Column names cannot be bound; only these fixed ones are accepted.
  if (column == "use_areas") {
    conn_.run("UPDATE users SET use_areas = ? WHERE id = ?", value, id);
  } else if (column == "onboarding_completed") {
    conn_.run("UPDATE users SET onboarding_completed = ? WHERE id = ?", value, id);
  } else if (column == "activity_form_tour_completed") {
    conn_.run("UPDATE users SET activity_form_tour_completed = ? WHERE id = ?", value, id);
  } else {
    // Any name outside the three fixed columns is treated as a programming error, not a user
    // error.
    throw std::logic_error("unknown user flag");
  }
}

void Users::remove(std::int64_t id) {
  // Activities point at their parents; drop those links first so the cascade can run.
  conn_.run("UPDATE activities SET parent_id = NULL WHERE user_id = ?", id);
  conn_.run("DELETE FROM users WHERE id = ?", id);
}

}  // namespace hourloom::server::db
