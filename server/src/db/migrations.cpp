#include "db/migrations.hpp"

#include <array>
#include <string>

#include "db/schema_steps.hpp"

namespace hourloom::server::db {
namespace {

// Instants are integer milliseconds since the epoch (UTC). Append new steps; never edit old ones.
constexpr std::array kMigrations = {
    R"sql(
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL,
  password_hash TEXT,
  is_email_verified INTEGER NOT NULL DEFAULT 0,
  timezone TEXT NOT NULL DEFAULT 'UTC',
  use_areas INTEGER NOT NULL DEFAULT 1,
  onboarding_completed INTEGER NOT NULL DEFAULT 0,
  activity_form_tour_completed INTEGER NOT NULL DEFAULT 0,
  week_start_day INTEGER NOT NULL DEFAULT 1,
  registration_source TEXT,
  created_at INTEGER NOT NULL
);
-- Accounts without an address (Apple may withhold it) share the empty key.
CREATE UNIQUE INDEX users_email_key ON users(email_key) WHERE email_key <> '';

CREATE TABLE sessions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  revoked_at INTEGER
);
CREATE INDEX sessions_user ON sessions(user_id);

CREATE TABLE refresh_tokens (
  id INTEGER PRIMARY KEY,
  session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  token_hash TEXT NOT NULL UNIQUE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  rotated_at INTEGER
);
CREATE INDEX refresh_tokens_session ON refresh_tokens(session_id);

CREATE TABLE mail_tokens (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  purpose TEXT NOT NULL CHECK (purpose IN ('verify_email', 'reset_password')),
  token_hash TEXT NOT NULL UNIQUE,
  expires_at INTEGER NOT NULL,
  used_at INTEGER
);
CREATE INDEX mail_tokens_user ON mail_tokens(user_id);

CREATE TABLE social_accounts (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  email TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  UNIQUE (provider, subject)
);
CREATE INDEX social_accounts_user ON social_accounts(user_id);

CREATE TABLE areas (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  color TEXT,
  sort_order INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX areas_user ON areas(user_id, sort_order);

CREATE TABLE activities (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  parent_id INTEGER REFERENCES activities(id),
  name TEXT NOT NULL,
  icon TEXT,
  icon_color TEXT,
  sort_order INTEGER NOT NULL,
  trackable INTEGER NOT NULL DEFAULT 1,
  goal TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX activities_user ON activities(user_id, parent_id, sort_order);
CREATE INDEX activities_parent ON activities(parent_id);

CREATE TABLE activity_areas (
  activity_id INTEGER NOT NULL REFERENCES activities(id) ON DELETE CASCADE,
  area_id INTEGER NOT NULL REFERENCES areas(id) ON DELETE CASCADE,
  percentage INTEGER NOT NULL CHECK (percentage BETWEEN 1 AND 100),
  position INTEGER NOT NULL,
  PRIMARY KEY (activity_id, area_id)
);
CREATE INDEX activity_areas_area ON activity_areas(area_id);

CREATE TABLE time_entries (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  activity_id INTEGER NOT NULL REFERENCES activities(id) ON DELETE CASCADE,
  start_time INTEGER NOT NULL,
  end_time INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  CHECK (end_time IS NULL OR end_time > start_time)
);
CREATE UNIQUE INDEX time_entries_running ON time_entries(user_id) WHERE end_time IS NULL;
CREATE INDEX time_entries_user_start ON time_entries(user_id, start_time);
CREATE INDEX time_entries_activity ON time_entries(activity_id);

CREATE TABLE tile_positions (
  activity_id INTEGER PRIMARY KEY REFERENCES activities(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  col INTEGER NOT NULL,
  row INTEGER NOT NULL,
  position INTEGER NOT NULL
);
CREATE INDEX tile_positions_user ON tile_positions(user_id, position);
)sql",
    R"sql(
-- Only the token rotated away last may be replayed within the grace period.
ALTER TABLE sessions ADD COLUMN last_rotated_token_id INTEGER;
UPDATE sessions SET last_rotated_token_id = (
  SELECT t.id FROM refresh_tokens t WHERE t.session_id = sessions.id AND t.rotated_at IS NOT NULL
  ORDER BY t.rotated_at DESC, t.id DESC LIMIT 1);
)sql",
    R"sql(
-- An activity's latest entry in one index step (recently used activities).
CREATE INDEX time_entries_activity_start ON time_entries(activity_id, start_time);
DROP INDEX time_entries_activity;
)sql",
};

// Answers how many scripts the database has taken. Script i of the list (from 0) is taken when
// this value is above i, so 3 means all three have run.
int user_version(Connection& conn) {
  auto stmt = conn.query("PRAGMA user_version");
  // A missing row reads as 0, the same as a fresh database, which then runs every script from the
  // first.
  return stmt.next() ? stmt.integer(0) : 0;
}

// Called inside a step's open transaction, so the new number is committed or rolled back together
// with that step's SQL.
void set_user_version(Connection& conn, int version) {
  // The number is written into the statement text rather than bound as a parameter.
  conn.execute(("PRAGMA user_version = " + std::to_string(version)).c_str());
}

}  // namespace

void migrate_sqlite(Connection& conn) {
  // BEGIN IMMEDIATE takes SQLite's write lock when each step's transaction opens, not at its first
  // write.
  take_schema_steps(conn, kMigrations, {"BEGIN IMMEDIATE", user_version, set_user_version});
}

}  // namespace hourloom::server::db
