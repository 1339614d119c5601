/*
 * Wraps the SQLite C API behind the Connection and Cursor interfaces. SqliteConnection opens and
 * configures the database file, and prepare hands out one cached SqliteCursor for each distinct
 * SQL text. Each cursor binds parameters, steps through rows and reads columns from its statement.
 * Every failing call becomes a SqliteError through throw_error. Because cursors are reused from
 * the cache, a statement that has been stepped must be reset before it is bound again; SQLite
 * refuses binds on a statement that is still running.
 */
#include "db/sqlite.hpp"

#include <utility>

namespace hourloom::server::db {

void throw_error(sqlite3* db, int code, std::string_view context) {
  std::string message(context);
  message += ": ";
  // With a connection, sqlite3_errmsg gives its latest, more specific message. Without one, only
  // the generic text for the code is available.
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw SqliteError(code, message);
}

namespace {
void check_bind(sqlite3_stmt* stmt, int rc) {
  // sqlite3_db_handle finds the owning connection, so the thrown error carries that connection's
  // message rather than just the generic code text.
  if (rc != SQLITE_OK) throw_error(sqlite3_db_handle(stmt), rc, "bind");
}
}  // namespace

void SqliteCursor::reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps earlier bound values. Clearing them means any parameter not bound again
  // reads as NULL on the next run.
  sqlite3_clear_bindings(stmt_);
}

void SqliteCursor::bind_int64(int index, std::int64_t value) {
  check_bind(stmt_, sqlite3_bind_int64(stmt_, index, value));
}

void SqliteCursor::bind_double(int index, double value) {
  check_bind(stmt_, sqlite3_bind_double(stmt_, index, value));
}

void SqliteCursor::bind_text(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the view's buffer need not outlive
  // the run. The explicit length means no terminating NUL is needed.
  check_bind(stmt_, sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                                        SQLITE_UTF8));
}

void SqliteCursor::bind_null(int index) {
  check_bind(stmt_, sqlite3_bind_null(stmt_, index));
}

bool SqliteCursor::next() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Any other code, such as a constraint failure or busy, goes to throw_error. That function never
  // returns, so no value is needed after it.
  throw_error(sqlite3_db_handle(stmt_), rc, "step");
}

bool SqliteCursor::is_null(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t SqliteCursor::int64(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

double SqliteCursor::real(int column) const {
  return sqlite3_column_double(stmt_, column);
}

std::string SqliteCursor::text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // A NULL column yields a null pointer, which is returned as an empty string. is_null is the way
  // to tell NULL from a genuinely empty text.
  if (!data) return {};
  // The length is read after sqlite3_column_text has converted the value, so embedded zero bytes
  // are kept.
  return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

SqliteConnection::SqliteConnection(const std::filesystem::path& path) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = "cannot open database " + path.string();
    // sqlite3_open_v2 can return a handle even when it fails, so it is closed here. db_ is left
    // null, so nothing later touches a dead handle.
    sqlite3_close(std::exchange(db_, nullptr));
    throw SqliteError(rc, message + ": " + sqlite3_errstr(rc));
  }
  // Extended result codes give SqliteError::code finer values, for example a specific kind of
  // constraint failure instead of plain SQLITE_CONSTRAINT.
  sqlite3_extended_result_codes(db_, 1);
  // Writers are serialised in-process; the busy timeout only covers checkpoints and other
  // processes opening the same file.
  sqlite3_busy_timeout(db_, 5000);
  execute(
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "PRAGMA foreign_keys=ON;"
      "PRAGMA temp_store=MEMORY;");
}

SqliteConnection::~SqliteConnection() {
  cache_.clear();  // statements are finalised before the connection closes
  sqlite3_close(db_);
}

void SqliteConnection::execute(const char* sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    // The message that sqlite3_exec allocated must be released with sqlite3_free, so it is copied
    // into a std::string before being freed.
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw SqliteError(rc, message);
  }
}

Cursor* SqliteConnection::prepare(std::string_view sql) {
  std::string key(sql);
  // The exact SQL text is the key, so texts that differ only in spacing get separate statements. A
  // cached cursor comes back in whatever state it was left.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) throw_error(db_, rc, "prepare");
  auto* cursor =
      cache_.emplace(std::move(key), std::make_unique<SqliteCursor>(stmt)).first->second.get();
  return cursor;
}

}  // namespace hourloom::server::db
