#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace hourloom::server::db {

// A failure reported by the storage engine. `conflict` marks what a concurrent writer caused (a
// serialisation failure, a deadlock, a constraint that a concurrent commit made fail): running
// the same transaction again gives the answer a lone writer would have given.
class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const std::string& what, bool conflict = false)
      : std::runtime_error(what), conflict_(conflict) {}
  bool conflict() const { return conflict_; }

 private:
  bool conflict_;
};

// One prepared statement of an engine: values are bound by 1-based position, rows read by
// 0-based column.
class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual void bind_int64(int index, std::int64_t value) = 0;
  virtual void bind_double(int index, double value) = 0;
  virtual void bind_text(int index, std::string_view value) = 0;
  virtual void bind_null(int index) = 0;
  virtual bool next() = 0;
  virtual bool is_null(int column) const = 0;
  virtual std::int64_t int64(int column) const = 0;
  virtual double real(int column) const = 0;
  virtual std::string text(int column) const = 0;
  // Makes it ready for the next use: bindings and any open result are dropped.
  virtual void reset() = 0;
};

// A prepared statement borrowed from a connection's cache (never run the same text while an
// earlier use of it is still open). Resetting on destruction returns it ready for the next
// use, so a query never leaks bindings or an open read cursor.
class Statement {
 public:
  explicit Statement(Cursor* cursor) : cursor_(cursor) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept
      : cursor_(std::exchange(other.cursor_, nullptr)), index_(other.index_) {}
  Statement& operator=(Statement&&) = delete;
  ~Statement() {
    if (cursor_) cursor_->reset();
  }

  Statement& bind(std::int64_t value) {
    cursor_->bind_int64(++index_, value);
    return *this;
  }
  Statement& bind(int value) { return bind(static_cast<std::int64_t>(value)); }
  Statement& bind(bool value) { return bind(static_cast<std::int64_t>(value ? 1 : 0)); }
  Statement& bind(double value) {
    cursor_->bind_double(++index_, value);
    return *this;
  }
  Statement& bind(std::string_view value) {
    cursor_->bind_text(++index_, value);
    return *this;
  }
  Statement& bind(const std::string& value) { return bind(std::string_view(value)); }
  Statement& bind(const char* value) { return bind(std::string_view(value)); }
  Statement& bind(std::nullptr_t) {
    cursor_->bind_null(++index_);
    return *this;
  }
  template <typename T>
  Statement& bind(const std::optional<T>& value) {
    return value ? bind(*value) : bind(nullptr);
  }

  // Steps once; true while a row is available.
  bool next() { return cursor_->next(); }
  // Runs a statement that returns no rows.
  void run() {
    while (next()) {
    }
  }

  bool is_null(int column) const { return cursor_->is_null(column); }
  std::int64_t int64(int column) const { return cursor_->int64(column); }
  int integer(int column) const { return static_cast<int>(int64(column)); }
  bool boolean(int column) const { return int64(column) != 0; }
  double real(int column) const { return cursor_->real(column); }
  std::string text(int column) const { return cursor_->text(column); }
  std::optional<std::string> optional_text(int column) const {
    if (is_null(column)) return std::nullopt;
    return text(column);
  }
  std::optional<std::int64_t> optional_int64(int column) const {
    if (is_null(column)) return std::nullopt;
    return int64(column);
  }

 private:
  Cursor* cursor_;
  int index_ = 0;
};

enum class Dialect { kSqlite, kPostgres };

// One connection with a cache of prepared statements. Not thread-safe: a connection is used by
// one thread at a time (the database hands them out). The SQL text is written once for both
// engines: `?` and `?N` parameters, standard SQL otherwise.
class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  virtual ~Connection() = default;

  // Executes one or more statements without parameters (schema, BEGIN/COMMIT).
  virtual void execute(const char* sql) = 0;

  // A cached prepared statement with the given values bound in order.
  template <typename... Args>
  Statement query(std::string_view sql, const Args&... args) {
    Statement stmt(prepare(sql));
    (stmt.bind(args), ...);
    return stmt;
  }

  // Runs a statement and answers the number of rows it changed.
  template <typename... Args>
  int run(std::string_view sql, const Args&... args) {
    query(sql, args...).run();
    return changes();
  }

  // The id given to the row the last INSERT on this connection added.
  virtual std::int64_t last_insert_id() = 0;
  virtual Dialect dialect() const = 0;
  // Whether a transaction is open.
  virtual bool in_transaction() const = 0;
  // False once the connection is lost (it is then dropped, not reused).
  virtual bool healthy() const { return true; }

  // Holds the user's row until the transaction ends, so that concurrent writers of one user's
  // lists (sibling orders) take turns. Writers are serialised in-process with SQLite.
  void lock_user(std::int64_t user_id) {
    if (dialect() == Dialect::kPostgres) {
      query("SELECT id FROM users WHERE id = ? FOR UPDATE", user_id).run();
    }
  }

 protected:
  virtual Cursor* prepare(std::string_view sql) = 0;
  virtual int changes() = 0;
};

}  // namespace hourloom::server::db
