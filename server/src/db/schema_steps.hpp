#pragma once

#include <span>

#include "db/connection.hpp"

namespace hourloom::server::db {

// Where an engine keeps the number of schema steps a database has taken.
struct SchemaVersion {
  const char* begin;  // opens a step's transaction
  int (*read)(Connection& conn);
  void (*write)(Connection& conn, int version);  // inside the step's transaction
};

// Takes the steps after the recorded version, one transaction each, the version moving with
// each. A database newer than this program is refused rather than guessed at.
void take_schema_steps(Connection& conn, std::span<const char* const> steps,
                       const SchemaVersion& version);

}  // namespace hourloom::server::db
