#pragma once

#include "db/connection.hpp"

namespace hourloom::server::pg {

// Brings the schema up to the newest version, numbered like the SQLite schema's steps and
// recorded in schema_version. Instances starting together take turns.
void migrate(db::Connection& conn);

}  // namespace hourloom::server::pg
