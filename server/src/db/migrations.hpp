#pragma once

#include "db/connection.hpp"

namespace hourloom::server::db {

// Brings the schema up to the newest version (recorded in PRAGMA user_version), one
// transaction per step. A database newer than this program is refused rather than guessed at.
void migrate_sqlite(Connection& conn);

}  // namespace hourloom::server::db
