#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace hourloom::test {

// Direct SQL on the server's database file, for states the API cannot make (old data, a
// token rotated long ago). WAL lets it write beside the running server.
inline void sql(const std::filesystem::path& database, const std::string& statement) {
  sqlite3* db = nullptr;
  if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open failed");
  sqlite3_busy_timeout(db, 5000);
  char* error = nullptr;
  int rc = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("sql failed: " + message);
}

// The first column of the first row of a query, as text ("" when there is no row).
inline std::string sql_text(const std::filesystem::path& database, const std::string& query) {
  sqlite3* db = nullptr;
  if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open failed");
  sqlite3_busy_timeout(db, 5000);
  std::string value;
  char* error = nullptr;
  auto first = [](void* out, int columns, char** values, char**) {
    if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
    return 1;  // one row is enough
  };
  int rc = sqlite3_exec(db, query.c_str(), first, &value, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK && rc != SQLITE_ABORT) throw std::runtime_error("sql failed: " + message);
  return value;
}

}  // namespace hourloom::test
