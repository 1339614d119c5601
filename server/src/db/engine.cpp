#include "db/engine.hpp"

#include <mutex>

#include "db/migrations.hpp"
#include "db/sqlite.hpp"

namespace hourloom::server::db {

void Engine::send_signal(Connection&, std::string_view) {}
void Engine::listen(std::function<void(std::string_view)>, std::function<void()>) {}

namespace {

class SqliteEngine final : public Engine {
 public:
  explicit SqliteEngine(std::string path) : path_(std::move(path)) {}
  std::unique_ptr<Connection> connect() override {
    return std::make_unique<SqliteConnection>(path_);
  }
  void migrate(Connection& conn) override { migrate_sqlite(conn); }
  const char* begin_read() const override { return "BEGIN DEFERRED"; }
  // BEGIN IMMEDIATE takes SQLite's write lock when the transaction begins rather than at its first
  // write.
  const char* begin_write() const override { return "BEGIN IMMEDIATE"; }
  std::string describe() const override { return path_; }

 private:
  std::string path_;
};

std::mutex factory_mutex;
EngineFactory postgres_factory = nullptr;

}  // namespace

std::unique_ptr<Engine> sqlite_engine(const std::string& path) {
  return std::make_unique<SqliteEngine>(path);
}

bool is_postgres_location(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::string describe_location(const std::string& location) {
  if (!is_postgres_location(location)) return location;
  const auto scheme = location.find("://") + 3;
  const auto at = location.find('@', scheme);
  const auto slash = location.find('/', scheme);
  const auto colon = location.find(':', scheme);
  if (at == std::string::npos || (slash != std::string::npos && slash < at) ||
      colon == std::string::npos || colon > at) {
    return location;
  }
  return location.substr(0, colon) + location.substr(at);
}

void register_postgres_engine(EngineFactory factory) {
  std::lock_guard lock(factory_mutex);
  postgres_factory = factory;
}

std::unique_ptr<Engine> open_engine(const std::string& location, const EngineOptions& options) {
  if (!is_postgres_location(location)) return sqlite_engine(location);
  EngineFactory factory;
  {
    std::lock_guard lock(factory_mutex);
    factory = postgres_factory;
  }
  // Opening a PostgreSQL location before any factory is registered always fails here.
  if (!factory) throw DatabaseError("this program was built without PostgreSQL support");
  return factory(location, options);
}

}  // namespace hourloom::server::db
