#pragma once

#include <string>

namespace hourloom::test {

// Direct SQL on a test server's database (a SQLite file or a PostgreSQL address, see
// TestServer::database()), for states the API cannot make (old data, a token rotated long
// ago). It writes beside the running server.
void sql(const std::string& database, const std::string& statement);

// The first column of the first row of a query, as text ("" when there is no row).
std::string sql_text(const std::string& database, const std::string& query);

}  // namespace hourloom::test
