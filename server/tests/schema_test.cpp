#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/accounts.hpp"
#include "support/database_access.hpp"
#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;

// The schema's recorded version moves with its steps: a database this program wrote opens
// again as it is, and one that a newer program wrote is refused rather than guessed at.
TEST(Schema, OwnDatabaseReopensAndANewerOneIsRefused) {
  TempDir dir;
  TestDatabase database((dir.path() / "shared.sqlite3").string());
  server::Config config;
  config.database = database.location();
  const std::string version_query =
      database.postgres() ? "SELECT version FROM schema_version" : "PRAGMA user_version";

  Account account;
  {
    TestServer first(config);
    HttpClient client(first.port());
    account = sign_up(client);
  }
  const std::string version = sql_text(database.location(), version_query);
  ASSERT_GT(std::stoi(version), 0);
  {
    TestServer again(config);
    HttpClient client(again.port());
    auto login = client.post(
        "/api/auth/login/", json::object{{"email", account.email}, {"password", account.password}});
    EXPECT_EQ(login.status, 200) << login.body;
  }
  EXPECT_EQ(sql_text(database.location(), version_query), version);

  const std::string newer = std::to_string(std::stoi(version) + 1);
  sql(database.location(), database.postgres() ? "UPDATE schema_version SET version = " + newer
                                               : "PRAGMA user_version = " + newer);
  try {
    TestServer refused(config);
    ADD_FAILURE() << "a newer schema was opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("written by a newer version (schema " + newer + ", "),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace hourloom::test
