#pragma once

namespace hourloom::server {

// Lets `--database postgresql://...` open a PostgreSQL database. Only programs linking the
// PostgreSQL library (hourloom_server_pg) call it; others stay free of libpq.
void enable_postgres();

}  // namespace hourloom::server
