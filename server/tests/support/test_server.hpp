#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "hourloom/server/server.hpp"
#include "support/temp_dir.hpp"
#include "support/test_database.hpp"

namespace hourloom::test {

// The real server, in-process, on an ephemeral loopback port with a fresh database.
class TestServer {
 public:
  // Accounts start empty unless a test asks for the sample data.
  enum class SampleData { kOff, kOn };
  explicit TestServer(server::Config overrides = {});
  TestServer(server::Config overrides, SampleData sample);
  ~TestServer();

  std::uint16_t port() const { return server_->port(); }
  std::string origin() const { return server_->origin(); }
  const std::filesystem::path& data_dir() const { return dir_.path(); }
  // The SQLite file, or the PostgreSQL address (see TestDatabase).
  const std::string& database() const { return db_.location(); }
  std::filesystem::path outbox() const { return dir_.path() / "outbox"; }
  void stop() { server_->stop(); }

 private:
  TempDir dir_;
  TestDatabase db_{(dir_.path() / "hourloom.sqlite3").string()};
  std::unique_ptr<server::Server> server_;
};

}  // namespace hourloom::test
