/*
 * Declares the SQLite-backed Connection and Cursor implementations. It also declares an error type
 * that keeps SQLite's numeric result code alongside the message text.
 */
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "db/connection.hpp"

namespace hourloom::server::db {

class SqliteError : public DatabaseError {
 public:
  SqliteError(int code, const std::string& what) : DatabaseError(what), code_(code) {}
  int code() const { return code_; }

 private:
  // This holds the extended result code, since the connection enables extended codes when it
  // opens.
  int code_;
};

class SqliteCursor final : public Cursor {
 public:
  explicit SqliteCursor(sqlite3_stmt* stmt) : stmt_(stmt) {}
  // Copying is deleted because the destructor finalises the statement; two copies would finalise
  // the same statement twice.
  SqliteCursor(const SqliteCursor&) = delete;
  SqliteCursor& operator=(const SqliteCursor&) = delete;
  ~SqliteCursor() override { sqlite3_finalize(stmt_); }

  void bind_int64(int index, std::int64_t value) override;
  void bind_double(int index, double value) override;
  void bind_text(int index, std::string_view value) override;
  void bind_null(int index) override;
  bool next() override;
  bool is_null(int column) const override;
  std::int64_t int64(int column) const override;
  double real(int column) const override;
  std::string text(int column) const override;
  void reset() override;

 private:
  sqlite3_stmt* stmt_;
};

// One SQLite connection (WAL, foreign keys on, synchronous=FULL).
class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(const std::filesystem::path& path);
  ~SqliteConnection() override;

  void execute(const char* sql) override;
  std::int64_t last_insert_id() override { return sqlite3_last_insert_rowid(db_); }
  Dialect dialect() const override { return Dialect::kSqlite; }
  // SQLite stays in autocommit mode whenever no explicit transaction is open, so the negation
  // answers whether one is open.
  bool in_transaction() const override { return !sqlite3_get_autocommit(db_); }
  sqlite3* handle() const { return db_; }

 protected:
  Cursor* prepare(std::string_view sql) override;
  // This is the number of rows touched by the most recent INSERT, UPDATE or DELETE on this
  // connection.
  int changes() override { return sqlite3_changes(db_); }

 private:
  sqlite3* db_ = nullptr;
  // The cache is emptied in the destructor body, before sqlite3_close. Ordinary member destruction
  // would only happen after the connection had already been closed.
  std::unordered_map<std::string, std::unique_ptr<SqliteCursor>> cache_;
};

// The noreturn attribute lets SqliteCursor::next end on this call without a return statement.
[[noreturn]] void throw_error(sqlite3* db, int code, std::string_view context);

}  // namespace hourloom::server::db
