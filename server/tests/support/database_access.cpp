#include "support/database_access.hpp"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <stdexcept>

namespace hourloom::test {
namespace {

bool is_postgres(const std::string& database) {
  return database.starts_with("postgresql://");
}

// Runs `statement` on PostgreSQL and answers the first value of its first row.
std::string postgres(const std::string& database, const std::string& statement) {
  PGconn* conn = PQconnectdb(database.c_str());
  // The error text is copied before PQfinish frees the connection that owns it.
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("connect failed: " + message);
  }
  PGresult* result = PQexec(conn, statement.c_str());
  const auto status = PQresultStatus(result);
  std::string value;
  if (status == PGRES_TUPLES_OK && PQntuples(result) > 0 && PQnfields(result) > 0 &&
      !PQgetisnull(result, 0, 0)) {
    value = PQgetvalue(result, 0, 0);
  }
  // Copied before PQclear, which frees the result holding the message.
  std::string message = PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(conn);
  // Statements that return no rows, such as INSERT or UPDATE, report PGRES_COMMAND_OK and give "".
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    throw std::runtime_error("sql failed: " + message);
  }
  return value;
}

}  // namespace

void sql(const std::string& database, const std::string& statement) {
  if (is_postgres(database)) {
    postgres(database, statement);
    return;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open failed");
  // Waits up to 5000 ms on a locked file instead of failing at once, because the running server
  // may be writing to the same database.
  sqlite3_busy_timeout(db, 5000);
  char* error = nullptr;
  int rc = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("sql failed: " + message);
}

std::string sql_text(const std::string& database, const std::string& query) {
  if (is_postgres(database)) return postgres(database, query);
  sqlite3* db = nullptr;
  if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open failed");
  sqlite3_busy_timeout(db, 5000);
  std::string value;
  char* error = nullptr;
  // sqlite3_exec calls this once per row with `value` as `out`; a NULL first column leaves `value`
  // empty.
  auto first = [](void* out, int columns, char** values, char**) {
    if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
    // A nonzero return stops sqlite3_exec after the first row, which makes it return SQLITE_ABORT.
    return 1;  // one row is enough
  };
  int rc = sqlite3_exec(db, query.c_str(), first, &value, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  // SQLITE_ABORT here only means the callback stopped early, so it counts as success.
  if (rc != SQLITE_OK && rc != SQLITE_ABORT) throw std::runtime_error("sql failed: " + message);
  return value;
}

}  // namespace hourloom::test
