/*
 * Takes schema scripts in order, the count already taken being read and written through the
 * engine's `SchemaVersion` hooks.
 */
#include "db/schema_steps.hpp"

#include <string>

namespace hourloom::server::db {

void take_schema_steps(Connection& conn, std::span<const char* const> steps,
                       const SchemaVersion& version) {
  const int newest = static_cast<int>(steps.size());
  int current = version.read(conn);
  // Refused before any change, e.g. a recorded 4 against three known steps.
  if (current > newest) {
    throw DatabaseError("the database was written by a newer version (schema " +
                        std::to_string(current) + ", this program knows " + std::to_string(newest) +
                        ")");
  }
  // With `current` 1 and `newest` 3, `steps[1]` and `steps[2]` run, recording 2 then 3.
  for (; current < newest; ++current) {
    conn.execute(version.begin);
    try {
      conn.execute(steps[static_cast<std::size_t>(current)]);
      version.write(conn, current + 1);
      conn.execute("COMMIT");
    } catch (...) {
      conn.execute("ROLLBACK");
      throw;
    }
  }
}

}  // namespace hourloom::server::db
