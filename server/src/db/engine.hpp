#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "db/connection.hpp"

namespace hourloom::server::db {

// What differs between the storage engines behind `Database`.
class Engine {
 public:
  virtual ~Engine() = default;

  virtual std::unique_ptr<Connection> connect() = 0;
  // Brings the schema up to the newest version, one transaction per step.
  virtual void migrate(Connection& conn) = 0;
  virtual const char* begin_read() const = 0;
  virtual const char* begin_write() const = 0;
  // How many times a write transaction is tried when concurrent writers conflict.
  virtual int write_attempts() const { return 1; }
  // Connections for reads at most (0: one per reading thread).
  virtual std::size_t read_connections() const { return 0; }

  // Signals (live events, closed sessions, changed data) travel through the database to every
  // instance that shares it when this is true; otherwise they stay in this process.
  virtual bool shares_signals() const { return false; }
  // Inside a write transaction: sends `message` to every listening instance when it commits.
  virtual void send_signal(Connection& conn, std::string_view message);
  // Starts handing every signal (this instance's own included) to `deliver`, in commit order,
  // on a thread of the engine's own. `lost` runs when signals may have been missed.
  virtual void listen(std::function<void(std::string_view)> deliver, std::function<void()> lost);
  virtual void stop_listening() {}

  // The database as logs may show it (no password).
  virtual std::string describe() const = 0;
};

std::unique_ptr<Engine> sqlite_engine(const std::string& path);

// Settings for opening a database by its location.
struct EngineOptions {
  std::size_t pool_size = 8;  // connections for reads (PostgreSQL)
};

// Opens the engine for a location: a postgresql:// address, or a SQLite file.
std::unique_ptr<Engine> open_engine(const std::string& location, const EngineOptions& options);
bool is_postgres_location(std::string_view location);
// A location as logs may show it: a PostgreSQL address without its password.
std::string describe_location(const std::string& location);

// The PostgreSQL engine lives in a library of its own so that programs which only need SQLite
// (the desktop program) do not link libpq; linking it registers the engine.
using EngineFactory = std::unique_ptr<Engine> (*)(const std::string&, const EngineOptions&);
void register_postgres_engine(EngineFactory factory);

}  // namespace hourloom::server::db
