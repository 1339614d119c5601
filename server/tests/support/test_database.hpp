#pragma once

#include <string>

namespace hourloom::test {

// The database a test server uses: a file in the test's folder, or, when the suite runs on
// PostgreSQL (HOURLOOM_TEST_POSTGRES holds the address of the shared test cluster's
// maintenance database), a database of its own in that cluster, dropped at the end.
class TestDatabase {
 public:
  explicit TestDatabase(const std::string& sqlite_file);
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;
  ~TestDatabase();

  // What `--database` takes.
  const std::string& location() const { return location_; }
  bool postgres() const { return !name_.empty(); }

 private:
  std::string location_;
  std::string name_;  // the PostgreSQL database's name
};

// Whether this run of the suite is on PostgreSQL.
bool on_postgres();
// The maintenance database's address of the shared test cluster ("" on SQLite).
std::string postgres_cluster();

}  // namespace hourloom::test
