/*
 * Picks each test's database. By default it is the SQLite file path it was given. When
 * HOURLOOM_TEST_POSTGRES is set, it is a fresh database with a random name in that cluster. That
 * database is created on construction and dropped on destruction, each through a short libpq
 * connection to the maintenance database.
 */
#include "support/test_database.hpp"

#include <libpq-fe.h>

#include <cstdlib>
#include <mutex>
#include <random>
#include <stdexcept>

#include "hourloom/server/postgres.hpp"

namespace hourloom::test {
namespace {

// The server library opens postgresql:// addresses only once the engine is linked in.
const bool kEngine = (server::enable_postgres(), true);

// Runs one statement on the cluster's maintenance database.
void admin(const std::string& statement) {
  // Each call opens and closes its own connection, so no connection stays open on the maintenance
  // database between statements.
  PGconn* conn = PQconnectdb(postgres_cluster().c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot reach the test cluster: " + message);
  }
  PGresult* result = PQexec(conn, statement.c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  std::string message = PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(conn);
  // The error text is copied before PQclear and PQfinish free the result and the connection, and
  // the exception is thrown only after both are released.
  if (!ok) throw std::runtime_error(statement + ": " + message);
}

std::string random_name() {
  static std::mutex mutex;
  // One generator for the whole process, seeded once. The mutex lets tests on several threads draw
  // names without sharing generator state unguarded.
  static std::mt19937_64 random{std::random_device{}()};
  std::lock_guard lock(mutex);
  return "test_" + std::to_string(random());
}

}  // namespace

std::string postgres_cluster() {
  const char* value = std::getenv("HOURLOOM_TEST_POSTGRES");
  return value ? value : "";
}

bool on_postgres() {
  return !postgres_cluster().empty();
}

TestDatabase::TestDatabase(const std::string& sqlite_file) {
  (void)kEngine;
  if (!on_postgres()) {
    location_ = sqlite_file;
    return;
  }
  name_ = random_name();
  admin("CREATE DATABASE " + name_);
  std::string cluster = postgres_cluster();
  const auto path = cluster.find("/postgres");
  // The address must contain "/postgres", the maintenance database's path, because that segment is
  // what gets replaced.
  if (path == std::string::npos) throw std::runtime_error("HOURLOOM_TEST_POSTGRES: no /postgres");
  // Replaces the 9 characters of "/postgres" with the new name and keeps everything around them.
  // For example, ".../postgres?opts" becomes ".../test_123?opts".
  location_ = cluster.replace(path, 9, "/" + name_);
}

TestDatabase::~TestDatabase() {
  if (name_.empty()) return;
  try {
    // WITH (FORCE) makes PostgreSQL end sessions still connected to the database, so the drop does
    // not fail because of connections a server left open.
    admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (...) {
    // The cluster goes at the end of the suite anyway.
  }
}

}  // namespace hourloom::test
