#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hourloom/server/config.hpp"

namespace hourloom::server {

// The backend service: HTTP API and live channel on one listener, storage in SQLite. The
// standalone program and the desktop program both run it through this class.
class Server {
 public:
  explicit Server(Config config);
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server();  // stops if still running

  // Opens the database, binds the listener and starts the worker threads. Throws
  // std::runtime_error with a readable text when it cannot.
  void start();
  // Stops accepting, lets requests in progress finish, closes connections, joins the threads.
  // Safe to call more than once and from any thread but the workers'.
  void stop();

  std::uint16_t port() const;
  // "http://127.0.0.1:PORT"
  std::string origin() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hourloom::server
