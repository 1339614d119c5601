#pragma once

#include <boost/asio/any_io_executor.hpp>

namespace hourloom::server::http {

// Where a request's work runs. The I/O threads only read, route and write; whatever may block
// runs in a lane of its own, so a slow kind of work delays only its own kind.
enum class Lane {
  kRead,      // database reads and files: a pool
  kWrite,     // the database's one writer thread: changes and their events, in commit order
  kPassword,  // password hashing: a small bounded pool, so a log-in flood cannot starve others
  kOutbound,  // calls to other services (social sign-in), which may take seconds
};

class Lanes {
 public:
  virtual ~Lanes() = default;
  virtual boost::asio::any_io_executor executor(Lane lane) = 0;
};

}  // namespace hourloom::server::http
