#pragma once

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/connection.hpp"

namespace hourloom::server::pg {

// Rewrites `?` and `?N` parameters as `$N` (quoted text is left alone).
std::string to_postgres_parameters(std::string_view sql);

// Whether an SQLSTATE is what a concurrent writer causes: a serialisation failure, a deadlock,
// or a unique or exclusion constraint that a concurrent commit made fail.
bool is_conflict(std::string_view sqlstate);

class PgConnection;

// A statement prepared once on its connection; values go as text and the server infers their
// types from where they are used.
class PgCursor final : public db::Cursor {
 public:
  PgCursor(PgConnection& conn, std::string name, int parameters)
      : conn_(conn), name_(std::move(name)), values_(static_cast<std::size_t>(parameters)) {}
  PgCursor(const PgCursor&) = delete;
  PgCursor& operator=(const PgCursor&) = delete;
  ~PgCursor() override;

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
  void set(int index, std::optional<std::string> value);

  PgConnection& conn_;
  std::string name_;
  std::vector<std::optional<std::string>> values_;
  PGresult* result_ = nullptr;
  int row_ = -1;
};

// One libpq connection with its prepared statements.
class PgConnection final : public db::Connection {
 public:
  explicit PgConnection(const std::string& conninfo);
  ~PgConnection() override;

  void execute(const char* sql) override;
  std::int64_t last_insert_id() override;
  db::Dialect dialect() const override { return db::Dialect::kPostgres; }
  bool in_transaction() const override;
  bool healthy() const override { return PQstatus(conn_) == CONNECTION_OK; }
  PGconn* handle() const { return conn_; }

  // Checks a result: throws (and frees it) unless it is one of the successful kinds.
  PGresult* check(PGresult* result, std::string_view context);
  void set_changes(PGresult* result);

 protected:
  db::Cursor* prepare(std::string_view sql) override;
  int changes() override { return changes_; }

 private:
  PGconn* conn_ = nullptr;
  int changes_ = 0;
  std::unordered_map<std::string, std::unique_ptr<PgCursor>> cache_;
};

}  // namespace hourloom::server::pg
